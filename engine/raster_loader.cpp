// Every raster format the image library decodes (restricted to the coders the engine's policy
// allows), AVIF through libavif. The declared size is checked before any pixel is decoded, and
// the EXIF orientation is applied first, so the recorded source size is the upright one. A PNG
// loses its text chunks before it is decoded. From an icon file only one frame is read: the one
// of the greatest channel depth, and among equal depths the first one larger in both sides than
// the one chosen so far.
#include "raster_loader.h"

#include "avif_decoder.h"
#include "icon_frames.h"
#include "png_guard.h"
#include "source_bytes.h"
#include "source_limits.h"
#include "source_probe.h"
#include "text_path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <stdexcept>

namespace xol::engine {
namespace {

bool IsIconFormat(const std::string& name) { return name == "ICO" || name == "ICON" || name == "CUR"; }

// An icon or cursor directory: reserved 0, type 1 or 2, at least one entry. The image library
// does not recognise these bytes by their content, so they are looked for here.
bool LooksLikeIcon(std::string_view bytes) {
    return bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && (bytes[2] == 1 || bytes[2] == 2) && bytes[3] == 0 &&
           (bytes[4] != 0 || bytes[5] != 0);
}

Magick::ReadOptions QuietOptions() {
    Magick::ReadOptions options;
    options.quiet(true);
    return options;
}

void AddWarning(EngineOutput& output, const std::string& warning) {
    if (warning.empty()) return;
    if (!output.warning.empty()) output.warning += u"; ";
    output.warning += TextToUtf16(warning);
}

// A PNG without its text chunks (and an oversized profile), decoded from memory.
Picture FromPngBytes(std::string bytes, EngineOutput& output) {
    if (auto guarded = WithoutInflatingExtras(bytes)) {
        bytes = std::move(guarded->bytes);
        AddWarning(output, guarded->warning);
    }
    (void)ProbeBytes(bytes, "PNG", false);
    auto picture = NewPicture();
    picture->magick("PNG");
    picture->read(Magick::Blob(bytes.data(), bytes.size()));
    return picture;
}

// The one frame of an icon or cursor file that the source is made from, read and decoded alone.
Picture IconFrame(const IconBytes& read, std::uint64_t size, EngineOutput& output) {
    const auto frames = ReadIconFrames(read, size);
    const auto chosen = ChooseIconFrame(frames);
    if (!chosen) throw Magick::ErrorCorruptImage("the icon file holds no frame that can be read");
    const IconFrameInfo& frame = frames[*chosen];
    CheckDeclaredSize(frame.width, frame.height, frame.size);
    std::string bytes = SingleFrameFile(frame, read(frame.offset, static_cast<std::size_t>(frame.size)));
    if (frame.png) return FromPngBytes(std::move(bytes), output);
    (void)ProbeBytes(bytes, "ICO", false);
    std::list<Magick::Image> decoded;
    auto options = QuietOptions();
    MagickCore::CopyMagickString(options.imageInfo()->magick, "ICO", MagickPathExtent);
    Magick::readImages(&decoded, Magick::Blob(bytes.data(), bytes.size()), options);
    if (decoded.empty()) throw Magick::ErrorCorruptImage("the icon frame cannot be decoded");
    auto picture = NewPicture();
    *picture = decoded.front();
    return picture;
}

std::string FileHead(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string head(count, '\0');
    in.read(head.data(), static_cast<std::streamsize>(count));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return head;
}

[[nodiscard]] std::string WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("the file cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A photo stored sideways with an EXIF orientation is turned upright before anything else. A read
// that ended with nothing (the library only warns about damaged data) is a failure here.
Picture Upright(Picture picture) {
    if (picture->columns() == 0 || picture->rows() == 0)
        throw Magick::ErrorCorruptImage("no picture could be decoded: the data is damaged or incomplete");
    if (picture->orientation() > Magick::TopLeftOrientation) picture->autoOrient();
    return picture;
}

std::uint64_t FileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

Picture IconFromFile(const std::string& path, EngineOutput& output) {
    std::ifstream in(path, std::ios::binary);
    const IconBytes read = [&in](std::uint64_t offset, std::size_t count) {
        std::string bytes(count, '\0');
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
        return bytes;
    };
    return IconFrame(read, FileSize(path), output);
}

Picture IconFromMemory(std::string_view bytes, EngineOutput& output) {
    const IconBytes read = [bytes](std::uint64_t offset, std::size_t count) {
        if (offset >= bytes.size()) return std::string();
        return std::string(bytes.substr(static_cast<std::size_t>(offset), count));
    };
    return IconFrame(read, bytes.size(), output);
}

// Icon files are recognised by their directory header: the image library reports a frame that
// holds a PNG under the name "PNG", so its own format name does not tell an icon reliably.
Picture FromFile(const std::string& path, std::uint64_t memoryBudget, EngineOutput& output) {
    const std::string head = FileHead(path, 64);
    if (LooksLikeIcon(head)) return IconFromFile(path, output);
    if (LooksLikeAvif(head)) return DecodeAvif(WholeFile(path), memoryBudget); // turned by its own irot/imir
    if (IsPng(head) && PngFileHasExtras(path)) return Upright(FromPngBytes(WholeFile(path), output));
    const ProbedSource probed = ProbeFile(path, FileSize(path), false);
    if (IsIconFormat(probed.format)) return IconFromFile(path, output);
    auto picture = NewPicture();
    picture->subRange(1); // the first frame of a multi-frame file is enough
    picture->read(path);
    return Upright(std::move(picture));
}

Picture FromMemory(const std::string& bytes, std::uint64_t memoryBudget, EngineOutput& output) {
    if (LooksLikeIcon(bytes)) return IconFromMemory(bytes, output);
    if (LooksLikeAvif(bytes)) return DecodeAvif(bytes, memoryBudget);
    if (IsPng(bytes)) return Upright(FromPngBytes(bytes, output));
    (void)ProbeBytes(bytes, "", false);
    auto picture = NewPicture();
    picture->subRange(1);
    picture->read(Magick::Blob(bytes.data(), bytes.size()));
    return Upright(std::move(picture));
}

} // namespace

void LoadRaster(LoaderState& state, const EngineSource& source, EngineOutput& output) {
    Picture picture;
    if (!source.path.empty()) {
        const auto path = PathToUtf8(source.path);
        if (!path) return;
        picture = FromFile(*path, state.memoryBudget, output);
    } else if (const auto bytes = InMemorySourceBytes(source); bytes && !bytes->empty()) {
        picture = FromMemory(*bytes, state.memoryBudget, output);
    } else {
        return;
    }
    HandOver(state, std::move(picture), output);
}

} // namespace xol::engine
