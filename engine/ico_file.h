// ICO output: the file container built from frames the image library encodes one by one, each
// frame stored either PNG-compressed or as the bitmap of a one-frame icon.
#pragma once

#include <Magick++.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xol::engine {

struct IcoEntry {
    std::uint32_t width = 0, height = 0;
    std::uint16_t planes = 1, bitCount = 32;
    std::string data; // PNG file or bitmap (DIB with its AND mask)
};

// A frame as PNG data (32-bit RGBA unless the frame has no alpha, never interlaced).
[[nodiscard]] IcoEntry PngEntry(Magick::Image frame);
// A frame as the uncompressed bitmap the image library writes into an icon.
// Throws std::runtime_error when the library's icon cannot be read back.
[[nodiscard]] IcoEntry BitmapEntry(Magick::Image frame);
// Header, directory and frame data in the given order.
[[nodiscard]] std::string AssembleIco(const std::vector<IcoEntry>& entries);

} // namespace xol::engine
