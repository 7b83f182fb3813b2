// Every raster format the image library decodes (restricted to the coders the engine's policy
// allows), AVIF through libavif. The declared size is checked before any pixel is decoded, and
// the EXIF orientation is applied first, so the recorded source size is the upright one. From an
// icon file the frame of the greatest channel depth is taken, and among equal depths the first
// one larger in both sides than the one chosen so far.
#include "raster_loader.h"

#include "avif_decoder.h"
#include "source_bytes.h"
#include "source_probe.h"
#include "text_path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <stdexcept>

namespace xol::engine {
namespace {

bool IsIconFormat(const std::string& name) { return name == "ICO" || name == "ICON"; }

// An icon directory: reserved 0, type 1, at least one entry. The image library does not recognise
// these bytes by their content, so in-memory icons are named explicitly.
bool LooksLikeIcon(const std::string& bytes) {
    return bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0 &&
           (bytes[4] != 0 || bytes[5] != 0);
}

Picture ChooseIconFrame(std::list<Magick::Image>& frames) {
    const Magick::Image* best = nullptr;
    std::size_t bestDepth = 0, bestWidth = 0, bestHeight = 0;
    for (const Magick::Image& frame : frames) {
        const std::size_t depth = frame.depth(), width = frame.columns(), height = frame.rows();
        if (depth > bestDepth || (depth == bestDepth && width > bestWidth && height > bestHeight)) {
            best = &frame;
            bestDepth = depth;
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (!best) return nullptr;
    // The chosen frame is re-encoded alone and read back as a fresh single picture.
    Magick::Image frame(*best);
    Magick::Blob blob;
    frame.write(&blob, "ICO");
    auto picture = NewPicture();
    picture->magick("ICO");
    picture->read(blob);
    return picture;
}

Magick::ReadOptions QuietOptions() {
    Magick::ReadOptions options;
    options.quiet(true);
    return options;
}

Picture IconFromMemory(const std::string& bytes) {
    (void)ProbeBytes(bytes, "ICO", true); // a PNG frame may claim any size
    std::list<Magick::Image> frames;
    auto options = QuietOptions();
    MagickCore::CopyMagickString(options.imageInfo()->magick, "ICO", MagickPathExtent);
    Magick::readImages(&frames, Magick::Blob(bytes.data(), bytes.size()), options);
    return ChooseIconFrame(frames);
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
    if (!in) throw std::runtime_error("icon file unreadable");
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

// Icon files are recognised by their directory header: the image library reports a frame that
// holds a PNG under the name "PNG", so its own format name does not tell an icon reliably.
Picture FromFile(const std::string& path) {
    const std::string head = FileHead(path, 64);
    if (LooksLikeIcon(head)) return IconFromMemory(WholeFile(path));
    if (LooksLikeAvif(head)) return DecodeAvif(WholeFile(path)); // turned by its own irot/imir
    const ProbedSource probed = ProbeFile(path, FileSize(path), false);
    if (IsIconFormat(probed.format)) return IconFromMemory(WholeFile(path));
    auto picture = NewPicture();
    picture->subRange(1); // the first frame of a multi-frame file is enough
    picture->read(path);
    return Upright(std::move(picture));
}

Picture FromMemory(const std::string& bytes) {
    if (LooksLikeIcon(bytes)) return IconFromMemory(bytes);
    if (LooksLikeAvif(bytes)) return DecodeAvif(bytes);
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
        picture = FromFile(*path);
    } else if (const auto bytes = InMemorySourceBytes(source); bytes && !bytes->empty()) {
        picture = FromMemory(*bytes);
    } else {
        return;
    }
    HandOver(state, std::move(picture), output);
}

} // namespace xol::engine
