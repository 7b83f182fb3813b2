/*
 * Carries decoded pixels as sealed memory files. PixelsOfPicture exports a picture's rows in
 * chunks through PixelFileWriter, which must receive exactly the layout's byte count before Finish
 * seals the file. PictureFromPixelFile checks a received descriptor's size and seals against the
 * layout and source limits, maps it read-only and builds a picture from it.
 */
#include "pixel_transfer.h"

#include "source_limits.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace xol::engine {
namespace {

// Sets rows per chunk: an 8-bit RGBA picture 4000 wide has 16000-byte rows, so 4194304 / 16000
// gives 262 rows per write.
constexpr std::size_t kChunkBytes = 4u << 20; // rows are exported and written a few MiB at a time
// Fixes the size, forbids further writes and locks the seal set itself.
constexpr unsigned kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

// Unmaps on every way out of PictureFromPixelFile, including a read that throws.
struct Mapping {
    void* address = MAP_FAILED;
    std::size_t length = 0;
    ~Mapping() {
        if (address != MAP_FAILED) ::munmap(address, length);
    }
};

bool WithinBounds(const decoder::PixelLayout& layout) {
    if (layout.width == 0 || layout.height == 0 || layout.width > kMaxSourceSide || layout.height > kMaxSourceSide)
        return false;
    if ((layout.channels != 3 && layout.channels != 4) || (layout.bytesPerChannel != 1 && layout.bytesPerChannel != 2))
        return false;
    // The product is computed in 64 bits, so it cannot overflow before the comparison.
    return std::uint64_t{layout.width} * layout.height <= kMaxSourcePixels;
}

} // namespace

std::optional<PixelFileWriter> PixelFileWriter::Create(const decoder::PixelLayout& layout) {
    UniqueFd fd(::memfd_create("xolImage-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    // The file gets its full size at once, so the writer fills a file of fixed length.
    if (!fd || ::ftruncate(fd.Get(), static_cast<off_t>(layout.Bytes())) != 0) return std::nullopt;
    return PixelFileWriter(std::move(fd), layout);
}

bool PixelFileWriter::Append(const void* bytes, std::size_t count) {
    // written_ never exceeds Bytes(), so this cannot wrap; a block running past the end is refused
    // before anything is written.
    if (count > layout_.Bytes() - written_) return false;
    const auto* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t put = ::pwrite(fd_.Get(), at, count, static_cast<off_t>(written_));
        // Partial writes resume where they stopped; EINTR retries, while zero or another error
        // fails.
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        count -= static_cast<std::size_t>(put);
        written_ += static_cast<std::uint64_t>(put);
    }
    return true;
}

std::optional<PixelFile> PixelFileWriter::Finish() {
    // Sealed, so the engine may map it without fearing that it shrinks under its reads.
    if (written_ != layout_.Bytes() || ::fcntl(fd_.Get(), F_ADD_SEALS, kSeals) != 0) return std::nullopt;
    return PixelFile{std::move(fd_), layout_};
}

PixelFile PixelsOfPicture(const Magick::Image& picture) {
    decoder::PixelLayout layout;
    layout.width = static_cast<std::uint32_t>(picture.columns());
    layout.height = static_cast<std::uint32_t>(picture.rows());
    layout.channels = picture.matte() ? 4 : 3;
    layout.bytesPerChannel = picture.depth() > 8 ? 2 : 1;
    if (layout.width == 0 || layout.height == 0) throw std::runtime_error("the decoded picture is empty");
    auto writer = PixelFileWriter::Create(layout);
    if (!writer) throw std::runtime_error("no memory file for the decoded pixels");
    const std::size_t rowBytes = std::size_t{layout.width} * layout.channels * layout.bytesPerChannel;
    // At least one row per chunk even when a single row exceeds 4 MiB; the last chunk may hold
    // fewer rows.
    const std::size_t rowsAtOnce = std::max<std::size_t>(1, kChunkBytes / rowBytes);
    std::vector<unsigned char> chunk(rowBytes * std::min<std::size_t>(rowsAtOnce, layout.height));
    const char* map = layout.channels == 4 ? "RGBA" : "RGB";
    const auto storage = layout.bytesPerChannel == 2 ? Magick::ShortPixel : Magick::CharPixel;
    for (std::size_t row = 0; row < layout.height; row += rowsAtOnce) {
        const std::size_t rows = std::min<std::size_t>(rowsAtOnce, layout.height - row);
        // write is a non-const member, hence the cast; it exports the rows in the layout's channel
        // order and storage type.
        const_cast<Magick::Image&>(picture).write(0, static_cast<::ssize_t>(row), layout.width, rows, map, storage,
                                                  chunk.data());
        if (!writer->Append(chunk.data(), rows * rowBytes)) throw std::runtime_error("the decoded pixels cannot be written");
    }
    auto file = writer->Finish();
    if (!file) throw std::runtime_error("the decoded pixels cannot be sealed");
    return std::move(*file);
}

Picture PictureFromPixelFile(int fd, const decoder::PixelLayout& layout, const std::string& formatName) {
    if (fd < 0 || !WithinBounds(layout)) return nullptr;
    struct stat info {};
    const int seals = ::fcntl(fd, F_GET_SEALS);
    // The descriptor must match the layout's byte count and carry shrink and write seals, so the
    // mapping cannot be cut short or changed while read.
    if (::fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) != layout.Bytes() || seals < 0 ||
        (static_cast<unsigned>(seals) & (F_SEAL_SHRINK | F_SEAL_WRITE)) != (F_SEAL_SHRINK | F_SEAL_WRITE))
        return nullptr;
    Mapping mapping;
    mapping.length = static_cast<std::size_t>(layout.Bytes());
    mapping.address = ::mmap(nullptr, mapping.length, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping.address == MAP_FAILED) return nullptr;
    auto picture = NewPicture();
    picture->read(layout.width, layout.height, layout.channels == 4 ? "RGBA" : "RGB",
                  layout.bytesPerChannel == 2 ? Magick::ShortPixel : Magick::CharPixel, mapping.address);
    // A three-channel layout clears matte, so the picture has no alpha channel.
    if (layout.channels == 3) picture->matte(false);
    picture->depth(layout.bytesPerChannel == 2 ? 16 : 8);
    if (!formatName.empty()) picture->magick(formatName);
    return picture;
}

} // namespace xol::engine
