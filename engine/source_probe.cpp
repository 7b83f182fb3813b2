#include "source_probe.h"

#include "source_limits.h"

#include <Magick++.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>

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
        if (exception->severity == MagickCore::ResourceLimitError) throw Magick::ErrorResourceLimit(text);
        if (exception->severity == MagickCore::CacheError) throw Magick::ErrorCache(text);
        throw Magick::ErrorCorruptImage(text);
    }
    ProbedSource probed;
    probed.format = list->magick;
    for (const MagickCore::Image* frame = list.get(); frame; frame = frame->next)
        CheckDeclaredSize(frame->columns, frame->rows, fileBytes);
    return probed;
}

// The bytes the chunk walks read: a file or a buffer, `count` bytes at an offset, false past the end.
class ByteSource {
public:
    explicit ByteSource(std::string_view bytes) : bytes_(bytes), size_(bytes.size()) {}
    ByteSource(const std::string& path, std::uint64_t size) : file_(path, std::ios::binary), size_(size) {}
    [[nodiscard]] std::uint64_t Size() const { return size_; }
    bool Read(std::uint64_t at, void* out, std::size_t count) {
        if (at > size_ || count > size_ - at) return false;
        if (!file_.is_open()) {
            std::memcpy(out, bytes_.data() + at, count);
            return true;
        }
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(file_.read(static_cast<char*>(out), static_cast<std::streamsize>(count)));
    }

private:
    std::string_view bytes_;
    std::ifstream file_;
    std::uint64_t size_ = 0;
};

// The PNG decoder buffers every chunk but IDAT whole, at the length its header declares, before it
// can tell the bytes are missing: a 380-byte file claiming a 2 GB text chunk costs seconds and
// gigabytes, and the header-only ping pays it too for chunks before the first IDAT. So every chunk
// header of the `size` bytes at `base` is walked (headers only) and a non-IDAT chunk that claims
// more bytes than follow is refused. `head` stands for the first bytes where the reader that gets
// the PNG writes its own over them (the icon decoder does); empty: the bytes must be a PNG file.
void CheckPngChunks(ByteSource& source, std::uint64_t base, std::uint64_t size, std::string_view head = {}) {
    constexpr std::uint64_t kSignature = 8, kHeader = 8, kCrc = 4;
    std::array<unsigned char, 8> header{};
    const auto readHeader = [&](std::uint64_t at) {
        if (!source.Read(base + at, header.data(), header.size())) return false;
        for (std::uint64_t b = at; b < at + header.size() && b < head.size(); ++b)
            header[b - at] = static_cast<unsigned char>(head[b]);
        return true;
    };
    if (size < kSignature || !readHeader(0) || std::memcmp(header.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return;
    for (std::uint64_t at = kSignature; at + kHeader <= size;) {
        if (!readHeader(at)) return;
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

std::uint32_t Le32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Icon and cursor files share one directory form, and the image library's icon decoder reads both.
bool IsIconDirectory(ByteSource& source) {
    std::array<unsigned char, 4> magic{};
    return source.Read(0, magic.data(), magic.size()) && magic[0] == 0 && magic[1] == 0 &&
           (magic[2] == 1 || magic[2] == 2) && magic[3] == 0;
}

// The PNG frames of an icon file get the same chunk walk, each within the bytes its directory
// entry gives it. The icon decoder takes a frame for PNG when it starts with "\x89PNG" or holds
// "IHDR" at bytes 12-15, and hands the PNG decoder the frame with its first 12 bytes replaced by
// a correct signature and IHDR length: the walk sees the frame the same way, so a frame whose
// signature is damaged is walked too.
void CheckIconPngFrames(ByteSource& source) {
    constexpr std::size_t kDirectory = 6, kEntry = 16, kFrameHead = 16;
    constexpr std::string_view kPngHead("\x89PNG\r\n\x1a\n\0\0\0\r", 12); // what the decoder writes over the frame
    std::array<unsigned char, kDirectory> directory{};
    if (!source.Read(0, directory.data(), directory.size())) return;
    const std::size_t count = directory[4] | static_cast<std::size_t>(directory[5]) << 8;
    for (std::size_t i = 0; i < count; ++i) {
        std::array<unsigned char, kEntry> entry{};
        if (!source.Read(kDirectory + i * kEntry, entry.data(), entry.size())) return;
        const std::uint64_t length = Le32(entry.data() + 8), offset = Le32(entry.data() + 12);
        std::array<unsigned char, kFrameHead> frame{};
        if (!source.Read(offset, frame.data(), frame.size())) continue;
        if (std::memcmp(frame.data(), "\x89PNG", 4) != 0 && std::memcmp(frame.data() + 12, "IHDR", 4) != 0) continue;
        CheckPngChunks(source, offset, std::min<std::uint64_t>(length, source.Size() - offset), kPngHead);
    }
}

// The chunk walks run before the ping: pinging a PNG reads every chunk before its first IDAT, and
// pinging an icon file does the same for each PNG frame.
void CheckChunks(ByteSource& source, bool iconFile) {
    CheckPngChunks(source, 0, source.Size());
    if (iconFile || IsIconDirectory(source)) CheckIconPngFrames(source);
}

} // namespace

ProbedSource ProbeFile(const std::string& path, std::uint64_t fileBytes, bool allFrames) {
    ByteSource file(path, fileBytes);
    CheckChunks(file, false);
    Info info = NewInfo(allFrames);
    MagickCore::CopyMagickString(info->filename, path.c_str(), MagickPathExtent);
    Exception exception(MagickCore::AcquireExceptionInfo());
    List list(MagickCore::PingImage(info.get(), exception.get()));
    return Check(std::move(list), exception, fileBytes);
}

ProbedSource ProbeBytes(const std::string& bytes, const std::string& format, bool allFrames) {
    ByteSource memory(bytes);
    CheckChunks(memory, format == "ICO" || format == "ICON");
    Info info = NewInfo(allFrames);
    if (!format.empty()) MagickCore::CopyMagickString(info->magick, format.c_str(), MagickPathExtent);
    Exception exception(MagickCore::AcquireExceptionInfo());
    List list(MagickCore::PingBlob(info.get(), bytes.data(), bytes.size(), exception.get()));
    return Check(std::move(list), exception, bytes.size());
}

} // namespace xol::engine
