// The one public header of the image engine xolImage: the request and result records
// shared with the program, the engine's format codes and its C exports.
// The caller creates, owns and frees both records. ProcessXol keeps nothing between calls; a
// prepared source (OpenXol … CloseXol) keeps one decoded source for many outputs.
// Paths (EngineSource::path, EngineOutput::outPath) are the file system's bytes as UTF-16: a
// UTF-8 sequence is its character, and each byte that is not part of one (a Latin-1 name) is the
// lone surrogate U+DC80 + byte (U+DC80–U+DCFF), written back as that byte; any path travels
// whole. A path holding a NUL or another lone surrogate is refused. An output file is written to
// a hidden temporary file beside outPath, its data flushed to the disk, then renamed over
// outPath: outPath never holds a partial picture, and a link at outPath is replaced, never
// followed. The folder is not flushed: a caller that wants the new name itself on the disk
// before it goes on flushes the folder (the generation job does, once per folder).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(XOL_IMAGE_BUILDING)
#define XOL_IMAGE_API __attribute__((visibility("default")))
#else
#define XOL_IMAGE_API
#endif

// Output format codes of the engine (the library keeps its own imageFormat numbering).
// ICO and ICNS hold several sizes in one file; outputWidth/outputHeight tell the largest written.
// ICNS (added after the first release) makes the target square at the larger asked side, at most
// 1024, and holds every PNG element of its table up to that side.
enum class EngineFormat : std::uint8_t { PNG = 0, GIF = 1, TIFF = 2, WEBP = 3, AVIF = 4, ICO = 5, BMP = 6, JPEG = 7, TGA = 8, ICNS = 9 };

// Resize filter of EngineOutput::resample; Default is the image library's own choice.
enum class EngineResample : std::uint8_t { Default = 0, Lanczos = 1, Mitchell = 2, Nearest = 3 };
// What a source smaller than the output does (EngineOutput::upscale).
enum class EngineUpscale : std::uint8_t { Allow = 0, Warn = 1, Refuse = 2 };
// A written picture that shows nothing (EngineOutput::blank): every pixel transparent, or every
// pixel the same colour.
enum class EngineBlank : std::uint8_t { None = 0, Transparent = 1, OneColour = 2 };
// A tone given to the fitted picture (EngineOutput::tone): its grey version (luma, alpha kept), or
// its monochrome shape (white, the alpha from its transparency or, for an opaque picture, from its
// distance to the colour of its corners).
enum class EngineTone : std::uint8_t { None = 0, Grey = 1, Monochrome = 2 };
// Which loader supplied the picture (EngineOutput::sourceKind); None when nothing was decoded.
enum class EngineSourceKind : std::uint8_t { None = 0, Vector = 1, CoverArt = 2, Raster = 3, FileTypeIcon = 4, ProgramResources = 5 };
// The shape an output is cut to (EngineOutput::mask): Circle leaves everything outside the circle
// inscribed in the canvas transparent, with an antialiased edge.
enum class EngineMask : std::uint8_t { None = 0, Circle = 1 };

struct EngineSource {
    std::u16string path;        // full path of the source file; empty for an in-memory source
    std::string data;           // raw encoded bytes, or their Base64 text when isBase64
    std::uint32_t dataSize = 0; // raw byte count (a "present" mark in Base64 mode)
    bool isBase64 = false;
};

struct EngineOutput {
    bool toMemory = false;
    bool asBase64 = false;
    bool cropToFit = false;
    std::string background = "#00000000"; // "#AARRGGBB"
    std::uint8_t fitMode = 0;              // 0 none, 1 aspect only, 2 aspect then resize
    std::uint8_t format = 0;               // EngineFormat
    std::uint8_t status = 2;               // 0 written, 2 error
    std::uint16_t sourceWidth = 0, sourceHeight = 0;
    std::uint16_t outputWidth = 0, outputHeight = 0;
    std::uint16_t targetWidth = 1024, targetHeight = 1024;
    std::u16string message;
    std::u16string outPath;
    std::string outData;
    std::uint32_t outDataSize = 0;
    // Template options; the defaults write what the fields above alone ask for. A transparent
    // picture written as JPEG or BMP without a background is laid on white.
    std::vector<std::uint16_t> icoSizes; // ICO frames to write; empty: every side of the frame table
    std::uint16_t icoPngFrom = 256;      // ICO frames of at least this side are stored PNG-compressed
    float padding = 0.0f;                // safe-zone inset, % of the shorter side (0-40), left transparent
    std::uint8_t resample = 0;           // EngineResample
    bool interlace = true;               // Adam7 PNG, progressive JPEG; off: plain, smallest PNG settings
    bool opaque = false;                 // drop the alpha channel after the background
    std::uint8_t upscale = 0;            // EngineUpscale; Refuse fails with "sourceTooSmall", Warn writes
                                         // and leaves "sourceTooSmall" in message with status 0
    // Added after the first release; callers that do not know them simply leave them alone.
    // With status 2, message is never empty. With status 0 and sourceKind FileTypeIcon, a
    // non-empty message tells why the file could not be used as a picture (damaged, beyond the
    // source limits); a file no decoder claims (a text) leaves it empty.
    std::uint8_t sourceKind = 0; // EngineSourceKind of the loader that supplied the picture
    std::u16string warning;      // something the caller should log (an unreadable colour profile); empty when none
    std::uint8_t blank = 0;      // EngineBlank of a written picture (of an icon file's largest frame)
    // Added with several sources per set.
    std::uint8_t tone = 0;    // EngineTone given to the fitted picture, before the background
    bool translucent = false; // result: a pixel of the written picture is not fully opaque
    // ProcessPreparedXol only: the frames of an ICO or ICNS output whose side is at most
    // smallFramesUpTo come from this other prepared source (a simpler picture for small sizes).
    // It must stay open for the call; ProcessXol ignores both.
    struct EnginePreparedSource* smallFrames = nullptr;
    std::uint16_t smallFramesUpTo = 0;
    // Shapes for platforms that cut icons: the picture is shrunk (never enlarged) until its farthest
    // visible pixel lies inside the circle of this radius, a fraction of the shorter side, centred
    // on the canvas (0: no safe zone; at most 0.5). Visible: alpha above 8 of 255 and, with a
    // background, a channel more than 8 levels away from it.
    float safeZone = 0.0f;
    std::uint8_t mask = 0;  // EngineMask
    bool keepAlpha = false; // PNG: an alpha channel even when every pixel is opaque (32-bit RGBA)
};

// A source decoded once for many outputs; opaque, made by OpenXol and freed by CloseXol.
struct EnginePreparedSource;

extern "C" {
// Decodes *source and writes one picture as *output asks. Returns true when a loader decoded
// the source (sourceWidth and sourceHeight non-zero); whether a file was written is told by
// outputWidth/outputHeight and status. Never throws; safe to call from several threads.
XOL_IMAGE_API bool ProcessXol(EngineSource** source, EngineOutput** output);
// Decodes *source once, with the loaders and choice rules of ProcessXol, for any number of outputs
// (an SVG document is kept and rendered at each output's size). *output only receives the
// outcome of the decode: on success its sourceKind and warning, and null is never returned; when
// nothing could be decoded, null is returned and *output holds the status and message that
// ProcessXol would have given. Never throws.
XOL_IMAGE_API EnginePreparedSource* OpenXol(EngineSource** source, EngineOutput** output);
// Writes one picture from a prepared source as *output asks: the same outcome as a ProcessXol
// call with the source given to OpenXol (small outputs may be made from an already reduced copy
// of the picture, within a mean channel difference well under one level). Never throws; safe
// from several threads at once on the same prepared source.
XOL_IMAGE_API bool ProcessPreparedXol(EnginePreparedSource* prepared, EngineOutput** output);
// Frees a prepared source; null is allowed. No ProcessPreparedXol call may be running on it.
XOL_IMAGE_API void CloseXol(EnginePreparedSource* prepared);
// Wrapping 32-bit sum; proves the library loads.
XOL_IMAGE_API std::uint32_t Plus(const std::uint32_t* a, const std::uint32_t* b);
// Assigns the engine banner to *text and returns text.
XOL_IMAGE_API std::u16string* String(std::u16string* text);
}
