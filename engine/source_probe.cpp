#include "source_probe.h"

#include "source_limits.h"

#include <Magick++.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace xol::engine {
namespace {

struct InfoDeleter {
    void operator()(MagickCore::ImageInfo* info) const noexcept { MagickCore::DestroyImageInfo(info); }
};
struct ListDeleter {
    void operator()(MagickCore::Image* list) const noexcept { MagickCore::DestroyImageList(list); }
};
struct ExceptionDeleter {
    void operator()(MagickCore::ExceptionInfo* exception) const noexcept { MagickCore::DestroyExceptionInfo(exception); }
};

using Info = std::unique_ptr<MagickCore::ImageInfo, InfoDeleter>;
using List = std::unique_ptr<MagickCore::Image, ListDeleter>;
using Exception = std::unique_ptr<MagickCore::ExceptionInfo, ExceptionDeleter>;

Info NewInfo(bool allFrames) {
    Info info(MagickCore::CloneImageInfo(nullptr));
    if (!info) throw std::bad_alloc();
    if (!allFrames) {
        info->scene = 0;
        info->number_scenes = 1;
        MagickCore::CloneString(&info->scenes, "0");
    }
    return info;
}

ProbedSource Check(List list, const Exception& exception, std::uint64_t fileBytes) {
    if (!list) {
        // The library's own exception types, so callers can tell "no coder for this" from damage.
        std::string text = exception->reason ? exception->reason : "the source's header cannot be read";
        if (exception->description) text += std::string(" `") + exception->description + "'";
        if (exception->severity == MagickCore::MissingDelegateError) throw Magick::ErrorMissingDelegate(text);
        if (exception->severity == MagickCore::PolicyError) throw Magick::ErrorPolicy(text);
        throw Magick::ErrorCorruptImage(text);
    }
    ProbedSource probed;
    probed.format = list->magick;
    for (const MagickCore::Image* frame = list.get(); frame; frame = frame->next)
        CheckDeclaredSize(frame->columns, frame->rows, fileBytes);
    return probed;
}

// The PNG decoder buffers every chunk but IDAT whole, at the length its header declares, before it
// can tell the bytes are missing: a 380-byte file claiming a 2 GB text chunk costs seconds and
// gigabytes. So every chunk header is walked (headers only) and a non-IDAT chunk that claims more
// bytes than the source holds is refused. `readAt` fills 8 bytes at an offset, false past the end.
template <class ReadAt>
void CheckPngChunks(std::uint64_t size, ReadAt readAt) {
    constexpr std::uint64_t kSignature = 8, kHeader = 8, kCrc = 4;
    std::array<unsigned char, 8> header{};
    // The library names a PNG frame inside an icon file "PNG" too: only a PNG file is walked.
    if (size < kSignature || !readAt(0, header.data()) || std::memcmp(header.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return;
    for (std::uint64_t at = kSignature; at + kHeader <= size;) {
        if (!readAt(at, header.data())) return;
        const std::uint64_t length = std::uint64_t{header[0]} << 24 | std::uint64_t{header[1]} << 16 |
                                     std::uint64_t{header[2]} << 8 | header[3];
        if (std::memcmp(header.data() + 4, "IEND", 4) == 0) return;
        const std::uint64_t left = size - at - kHeader;
        if (length + kCrc > left && std::memcmp(header.data() + 4, "IDAT", 4) != 0)
            throw SourceRefused("a PNG chunk of the source declares " + std::to_string(length) + " bytes but only " +
                                std::to_string(left) + " follow: it is damaged or crafted");
        at += kHeader + length + kCrc;
    }
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// The PNG frames of an icon file get the same chunk walk, each within the bytes its directory
// entry gives it. The icon decoder takes a frame for PNG when it starts with "\x89PNG" or holds
// "IHDR" at bytes 12-15, and hands the PNG decoder the frame with its first 12 bytes replaced by
// a correct signature and IHDR length: the walk sees the frame the same way, so a frame whose
// signature is damaged is walked too.
void CheckIconPngFrames(const std::string& bytes) {
    constexpr std::size_t kDirectory = 6, kEntry = 16, kFrameHead = 16;
    constexpr char kPngHead[] = "\x89PNG\r\n\x1a\n\0\0\0\r"; // 12 bytes the decoder writes over the frame's
    if (bytes.size() < kDirectory) return;
    const std::size_t count = static_cast<unsigned char>(bytes[4]) | static_cast<std::size_t>(static_cast<unsigned char>(bytes[5])) << 8;
    for (std::size_t i = 0; i < count && kDirectory + (i + 1) * kEntry <= bytes.size(); ++i) {
        const std::size_t entry = kDirectory + i * kEntry;
        const std::uint64_t length = Le32(bytes, entry + 8), offset = Le32(bytes, entry + 12);
        if (offset >= bytes.size() || bytes.size() - offset < kFrameHead) continue;
        const char* frame = bytes.data() + offset;
        if (std::memcmp(frame, "\x89PNG", 4) != 0 && std::memcmp(frame + 12, "IHDR", 4) != 0) continue;
        const std::uint64_t slice = std::min<std::uint64_t>(length, bytes.size() - offset);
        CheckPngChunks(slice, [frame, &kPngHead](std::uint64_t at, unsigned char* out) {
            std::memcpy(out, frame + at, 8); // at + 8 <= slice: checked by the walk
            for (std::uint64_t b = at; b < at + 8 && b < sizeof kPngHead - 1; ++b) out[b - at] = static_cast<unsigned char>(kPngHead[b]);
            return true;
        });
    }
}

} // namespace

ProbedSource ProbeFile(const std::string& path, std::uint64_t fileBytes, bool allFrames) {
    Info info = NewInfo(allFrames);
    MagickCore::CopyMagickString(info->filename, path.c_str(), MagickPathExtent);
    Exception exception(MagickCore::AcquireExceptionInfo());
    List list(MagickCore::PingImage(info.get(), exception.get()));
    ProbedSource probed = Check(std::move(list), exception, fileBytes);
    if (probed.format == "PNG") {
        std::ifstream in(path, std::ios::binary);
        CheckPngChunks(fileBytes, [&in](std::uint64_t at, unsigned char* out) {
            in.seekg(static_cast<std::streamoff>(at));
            return static_cast<bool>(in.read(reinterpret_cast<char*>(out), 8));
        });
    }
    return probed;
}

ProbedSource ProbeBytes(const std::string& bytes, const std::string& format, bool allFrames) {
    Info info = NewInfo(allFrames);
    if (!format.empty()) MagickCore::CopyMagickString(info->magick, format.c_str(), MagickPathExtent);
    Exception exception(MagickCore::AcquireExceptionInfo());
    List list(MagickCore::PingBlob(info.get(), bytes.data(), bytes.size(), exception.get()));
    ProbedSource probed = Check(std::move(list), exception, bytes.size());
    if (probed.format == "PNG")
        CheckPngChunks(bytes.size(), [&bytes](std::uint64_t at, unsigned char* out) {
            std::memcpy(out, bytes.data() + at, 8); // at + 8 <= size: checked by the walk
            return true;
        });
    if (format == "ICO" || format == "ICON" || probed.format == "ICO" || probed.format == "ICON") CheckIconPngFrames(bytes);
    return probed;
}

} // namespace xol::engine
