// Decoded pixels between the decoder process and the engine: the decoder writes them into a
// memfd (no file on any disk), the engine maps that memfd and makes a picture of it. The layout
// (size, channels, bytes a channel) travels in the reply beside it; the engine checks that the
// memfd holds exactly that many bytes before it reads any.
#pragma once

#include "decoder_protocol.h"
#include "loader_state.h"
#include "unique_fd.h"

#include <cstddef>
#include <optional>
#include <string>

namespace xol::engine {

struct PixelFile {
    UniqueFd fd;
    decoder::PixelLayout layout;
};

// Decoder side: the rows of one picture appended in order into a memfd of the layout's size.
class PixelFileWriter {
public:
    // Nullopt when no memfd can be made (or sized) for the layout.
    [[nodiscard]] static std::optional<PixelFileWriter> Create(const decoder::PixelLayout& layout);
    // False when the bytes would pass the layout's size or cannot be written.
    [[nodiscard]] bool Append(const void* bytes, std::size_t count);
    // The file, once every byte of the layout is in; nullopt otherwise.
    [[nodiscard]] std::optional<PixelFile> Finish();

private:
    PixelFileWriter(UniqueFd fd, const decoder::PixelLayout& layout) : fd_(std::move(fd)), layout_(layout) {}
    UniqueFd fd_;
    decoder::PixelLayout layout_;
    std::uint64_t written_ = 0;
};

// Decoder side: a decoded picture's pixels, RGB or RGBA as it has alpha, 8 or 16 bits as its depth.
// Throws std::runtime_error when they cannot be written.
[[nodiscard]] PixelFile PixelsOfPicture(const Magick::Image& picture);

// Engine side: the picture a pixel file holds, named `formatName` (the source's format); null when
// the memfd's size does not match the layout or the layout is beyond any source's bounds.
[[nodiscard]] Picture PictureFromPixelFile(int fd, const decoder::PixelLayout& layout, const std::string& formatName);

} // namespace xol::engine
