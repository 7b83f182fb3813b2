/*
 * Recognises an SVG source and checks the pictures it holds before it is rendered. ReadSvgSource
 * sniffs the first 64 KiB of a file or the in-memory bytes, inflates gzip within kMaxSvgBytes and
 * returns the document text with its file name. CheckEmbeddedPictures hands that text to one
 * PictureChecks object, which walks every href with libxml2's reader. Data URIs and files beside
 * the document are read: SVG ones are walked again, up to two levels deep, and raster ones are
 * sized from their headers and added to one running total. Any bound crossed throws
 * ResourceRefusal, whose text says why.
 */
#include "svg_guard.h"

#include "base64.h"
#include "png_guard.h"
#include "source_bytes.h"
#include "resource_refusal.h"
#include "source_limits.h"
#include "text_path.h"

#include <libxml/xmlreader.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace xol::engine {
namespace {

constexpr std::size_t kSniffBytes = 64 * 1024; // an svg element starts within this
constexpr int kMaxNesting = 2;                 // an SVG picture inside an SVG picture inside the source

struct ReaderDeleter {
    void operator()(xmlTextReaderPtr reader) const noexcept { xmlFreeTextReader(reader); }
};
struct XmlTextDeleter {
    void operator()(xmlChar* text) const noexcept { xmlFree(text); }
};

bool IsGzip(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b'; }

// An svg element near the start of what looks like XML.
bool LooksLikeSvg(std::string_view bytes) {
    std::string_view head = bytes.substr(0, kSniffBytes);
    // A UTF-8 byte order mark is skipped before looking for the first '<'.
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    const auto first = head.find_first_not_of(" \t\r\n");
    // The first non-blank byte must be '<' and "<svg" must appear within the head: an XML
    // declaration followed by an svg element passes.
    return first != std::string_view::npos && head[first] == '<' && head.find("<svg") != std::string_view::npos;
}

// Inflates a gzip stream up to `limit` bytes; with `sniffOnly`, stops after the first kSniffBytes.
std::string Gunzip(std::string_view compressed, std::size_t limit, bool sniffOnly) {
    z_stream inflater{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer.
    if (inflateInit2(&inflater, 16 + MAX_WBITS) != Z_OK) throw ResourceRefusal("the compressed SVG cannot be inflated");
    std::string out;
    std::array<char, 64 * 1024> buffer{};
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    inflater.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    // Runs until inflate returns anything but Z_OK, such as end of stream or an error; bytes
    // produced before an error are kept.
    while (status == Z_OK) {
        inflater.next_out = reinterpret_cast<Bytef*>(buffer.data());
        inflater.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&inflater, Z_NO_FLUSH);
        out.append(buffer.data(), buffer.size() - inflater.avail_out);
        // Checked after each 64 KiB block, so a stream that inflates hugely stops at most one
        // block past the limit.
        if (out.size() > limit) {
            inflateEnd(&inflater);
            throw ResourceRefusal("the compressed SVG inflates to more than " + std::to_string(limit >> 20) + " MiB");
        }
        if (sniffOnly && out.size() >= kSniffBytes) break;
    }
    inflateEnd(&inflater);
    return out;
}

// Opened at the end so tellg gives the size; nullopt both for a file that cannot be opened and for
// one over `limit`, which is never read.
std::optional<std::string> ReadFileUpTo(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    if (size > limit) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

std::uint32_t Be(std::string_view d, std::size_t at, int count) {
    std::uint32_t value = 0;
    // Most significant byte first: 01 F4 gives 500; Le reads least significant first, so F4 01
    // gives 500.
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return value;
}
std::uint32_t Le(std::string_view d, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return value;
}

struct Size {
    std::uint64_t width = 0, height = 0;
};

// Walks segments after the SOI marker, skipping each by its two-byte length and stepping over 0xFF
// fill bytes. The first start-of-frame marker (C0 to CF but C4, C8 and CC) holds the height at +5
// and the width at +7.
std::optional<Size> JpegSize(std::string_view d) {
    std::size_t at = 2;
    while (at + 9 < d.size()) {
        // Anything but a marker where one should start leaves the size unknown.
        if (static_cast<unsigned char>(d[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(d[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) return Size{Be(d, at + 7, 2), Be(d, at + 5, 2)};
        at += 2 + Be(d, at + 2, 2);
    }
    return std::nullopt;
}

std::optional<Size> WebpSize(std::string_view d) {
    if (d.size() < 30 || d.substr(0, 4) != "RIFF" || d.substr(8, 4) != "WEBP") return std::nullopt;
    const std::string_view chunk = d.substr(12, 4);
    // VP8X stores width and height minus one in 24 bits: FF 01 00 is 511, a width of 512.
    if (chunk == "VP8X") return Size{Le(d, 24, 3) + 1ull, Le(d, 27, 3) + 1ull};
    if (chunk == "VP8L") {
        // VP8L packs 14-bit width and height minus one after its signature byte.
        const std::uint32_t bits = Le(d, 21, 4);
        return Size{(bits & 0x3FFF) + 1ull, ((bits >> 14) & 0x3FFF) + 1ull};
    }
    if (chunk == "VP8 ") return Size{Le(d, 26, 2) & 0x3FFFu, Le(d, 28, 2) & 0x3FFFu};
    return std::nullopt;
}

// The declared size of a picture a library would decode for the document; nullopt for a kind the
// checks do not know (refused: its cost cannot be told before it is paid).
std::optional<Size> DeclaredSize(std::string_view d) {
    // PNG's IHDR width and height are big-endian at bytes 16 and 20.
    if (IsPng(d) && d.size() >= 24) return Size{Be(d, 16, 4), Be(d, 20, 4)};
    if (d.size() >= 4 && static_cast<unsigned char>(d[0]) == 0xFF && static_cast<unsigned char>(d[1]) == 0xD8) return JpegSize(d);
    // GIF's logical screen width and height, little-endian at 6 and 8.
    if (d.size() >= 10 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a")) return Size{Le(d, 6, 2), Le(d, 8, 2)};
    if (d.size() >= 26 && d.substr(0, 2) == "BM") {
        const auto height = static_cast<std::int32_t>(Le(d, 22, 4));
        // A negative BMP height marks a top-down picture; its magnitude is used, so -100 gives
        // 100.
        return Size{Le(d, 18, 4), static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height)};
    }
    return WebpSize(d);
}

// The bytes of a data: URI (base64 or percent-encoded); nullopt when it is not one.
std::optional<std::string> DataUriBytes(std::string_view uri) {
    if (!uri.starts_with("data:")) return std::nullopt;
    const auto comma = uri.find(',');
    // A data: URI without a comma yields no bytes, which Picture then refuses as a kind it cannot
    // size.
    if (comma == std::string_view::npos) return std::string();
    const std::string_view header = uri.substr(5, comma - 5);
    const std::string_view payload = uri.substr(comma + 1);
    // Only a header ending in ";base64", such as "image/png;base64", is read as Base64; any other
    // payload is percent-decoded.
    if (header.size() >= 7 && header.substr(header.size() - 7) == ";base64") return DecodeBase64(payload);
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // "%41" becomes 'A'; a '%' not followed by two hex digits is kept as it stands.
        if (payload[i] == '%' && i + 2 < payload.size() && hex(payload[i + 1]) >= 0 && hex(payload[i + 2]) >= 0) {
            bytes += static_cast<char>(hex(payload[i + 1]) * 16 + hex(payload[i + 2]));
            i += 2;
        } else {
            bytes += payload[i];
        }
    }
    return bytes;
}

// One object per checked document: Document and Picture call each other on it, so total_ sums
// raster pixels across nested SVGs as well.
class PictureChecks {
public:
    explicit PictureChecks(std::string baseFolder) : baseFolder_(std::move(baseFolder)) {}

    void Document(std::string_view svg, int nesting) {
        // XML_PARSE_NONET keeps libxml2 off the network; errors and warnings are not printed.
        std::unique_ptr<xmlTextReader, ReaderDeleter> reader(xmlReaderForMemory(
            svg.data(), static_cast<int>(svg.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        if (!reader) return; // librsvg judges what is not XML
        while (xmlTextReaderRead(reader.get()) == 1) {
            if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
            while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1) {
                const auto* name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader.get()));
                // Only the local name is compared, so both href and xlink:href are checked.
                if (!name || std::string_view(name) != "href") continue;
                std::unique_ptr<xmlChar, XmlTextDeleter> value(xmlTextReaderValue(reader.get()));
                if (value) Reference(reinterpret_cast<const char*>(value.get()), nesting);
            }
        }
    }

private:
    void Reference(std::string_view href, int nesting) {
        while (!href.empty() && (href.front() == ' ' || href.front() == '\t' || href.front() == '\n')) href.remove_prefix(1);
        // Empty references and fragments within the same document load nothing.
        if (href.empty() || href.front() == '#') return;
        if (auto bytes = DataUriBytes(href)) {
            Picture(*bytes, "embeds a picture", nesting);
            return;
        }
        if (baseFolder_.empty()) return; // a document in memory has nothing beside it to load
        std::string_view path = href;
        if (path.starts_with("file://")) path.remove_prefix(7);
        else if (path.find("://") != std::string_view::npos) return; // librsvg loads no other URL
        // A fragment is dropped: "icons.svg#star" reads icons.svg.
        const std::string local(path.substr(0, path.find('#')));
        std::error_code error;
        // weakly_canonical resolves '..' and links; any error, a missing target or a non-file
        // skips the reference.
        const auto resolved = std::filesystem::weakly_canonical(std::filesystem::path(baseFolder_) / local, error);
        if (error || !std::filesystem::is_regular_file(resolved, error)) return;
        const auto bytes = ReadFileUpTo(resolved.string(), kMaxSvgBytes);
        // A referenced file over kMaxSvgBytes is refused, not skipped.
        if (!bytes) throw ResourceRefusal("the SVG refers to a picture larger than " + std::to_string(kMaxSvgBytes >> 20) + " MiB");
        Picture(*bytes, "refers to the picture '" + local + "'", nesting);
    }

    // `what` says how the SVG holds the picture: "embeds a picture", "refers to the picture 'x.png'".
    void Picture(const std::string& bytes, const std::string& what, int nesting) {
        // The source is walked at 0, its SVG pictures at 1 and theirs at 2; a third level of SVG
        // throws.
        if (LooksLikeSvg(bytes) || IsGzip(bytes)) {
            if (nesting >= kMaxNesting) throw ResourceRefusal("the SVG nests SVG pictures more than " + std::to_string(kMaxNesting) + " deep");
            Document(IsGzip(bytes) ? Gunzip(bytes, kMaxSvgBytes, false) : bytes, nesting + 1);
            return;
        }
        const auto size = DeclaredSize(bytes);
        if (!size) throw ResourceRefusal("the SVG " + what + " of a kind whose size cannot be read before decoding");
        // Sides come from fields of at most 32 bits, so the product fits in 64 bits.
        const std::uint64_t pixels = size->width * size->height;
        if (pixels == 0 || pixels > kMaxEmbeddedPixels || size->width > kMaxSourceSide || size->height > kMaxSourceSide)
            throw ResourceRefusal("the SVG " + what + " of " + std::to_string(size->width) + " x " +
                                std::to_string(size->height) + " pixels, beyond the limit of " +
                                std::to_string(kMaxEmbeddedPixels / 1'000'000) + " megapixels");
        // The total across every raster picture the document reaches, checked on each addition.
        total_ += pixels;
        if (total_ > kMaxEmbeddedPixelsInAll)
            throw ResourceRefusal("the SVG embeds more than " + std::to_string(kMaxEmbeddedPixelsInAll / 1'000'000) +
                                " megapixels of pictures");
        // An empty result from CompressedChunkBeyond lets the picture pass; otherwise its text
        // ends the message.
        if (const std::string beyond = CompressedChunkBeyond(bytes, kMaxEmbeddedInflation); !beyond.empty())
            throw ResourceRefusal("the SVG " + what + " in which " + beyond);
    }

    std::string baseFolder_;
    std::uint64_t total_ = 0;
};

} // namespace

std::optional<SvgSource> ReadSvgSource(const EngineSource& source) {
    SvgSource document;
    std::string bytes;
    if (!source.path.empty()) {
        const auto path = PathToUtf8(source.path);
        // A name that is not UTF-8 gives nullopt, like any source that is not an SVG.
        if (!path) return std::nullopt;
        std::ifstream in(*path, std::ios::binary);
        std::string head(kSniffBytes, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
        // Only the first 64 KiB decide; a file that is neither gzip nor SVG is not read further.
        if (!IsGzip(head) && !LooksLikeSvg(head)) return std::nullopt;
        auto whole = ReadFileUpTo(*path, kMaxSvgBytes);
        // Too large as stored: refused before any inflating.
        if (!whole) throw ResourceRefusal("the SVG is larger than " + std::to_string(kMaxSvgBytes >> 20) + " MiB");
        bytes = std::move(*whole);
        document.file = *path;
    } else if (auto memory = InMemorySourceBytes(source); memory && !memory->empty()) {
        bytes = std::move(*memory);
    } else {
        return std::nullopt;
    }
    if (IsGzip(bytes)) {
        // A gzip stream is first inflated only to its head, at most one 64 KiB block, so
        // compressed non-SVG data is turned down cheaply. The full inflation then throws past
        // kMaxSvgBytes.
        if (!LooksLikeSvg(Gunzip(bytes, kMaxSvgBytes, true))) return std::nullopt;
        bytes = Gunzip(bytes, kMaxSvgBytes, false);
    }
    if (!LooksLikeSvg(bytes)) return std::nullopt;
    // Only raw in-memory bytes can reach this: files and inflated streams were bounded already.
    if (bytes.size() > kMaxSvgBytes) throw ResourceRefusal("the SVG is larger than " + std::to_string(kMaxSvgBytes >> 20) + " MiB");
    document.bytes = std::move(bytes);
    return document;
}

void CheckEmbeddedPictures(const SvgSource& document) {
    // A document from memory has no folder, and Reference then skips every path.
    const std::string folder = document.file.empty() ? std::string() : std::filesystem::path(document.file).parent_path().string();
    PictureChecks(folder).Document(document.bytes, 0);
}

} // namespace xol::engine
