#include "png_strategies.h"

#include <array>

namespace xol::engine {

std::string SmallestPng(const Magick::Image& picture, std::string encoded) {
    // zlib's Z_RLE and Z_HUFFMAN_ONLY, as the PNG coder numbers them; both are quick beside level 9
    static constexpr std::array<const char*, 2> kStrategies{"3", "2"};
    for (const char* strategy : kStrategies) {
        Magick::Image other(picture);
        other.defineValue("png", "compression-strategy", strategy);
        Magick::Blob blob;
        other.write(&blob);
        if (blob.length() < encoded.size()) encoded.assign(static_cast<const char*>(blob.data()), blob.length());
    }
    return encoded;
}

} // namespace xol::engine
