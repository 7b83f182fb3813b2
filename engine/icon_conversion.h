// Icon conversion shared by the system-icon loader and the module resource step: an icon's
// colour pixels (and optional AND mask) become the current picture when they beat it.
#pragma once

#include "loader_state.h"

#include <cstdint>
#include <vector>

namespace xol::engine {

struct IconPixels {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // top-down, straight alpha, 4 bytes a pixel
    std::vector<std::uint8_t> mask; // optional, one byte a pixel: non-zero = transparent
};

// Applies the mask when no pixel carries alpha, crops a small drawing out of a 256-pixel canvas,
// and replaces `picture` unless the candidate loses (smaller depth, or equal depth and both
// sides strictly smaller than the current picture). Returns width | height << 16, 0 if skipped.
[[nodiscard]] std::uint32_t ConvertIcon(IconPixels icon, Picture& picture, std::uint16_t bestDepth,
                                        std::uint16_t candidateDepth);

// The pixels of a decoded picture as IconPixels.
[[nodiscard]] IconPixels PixelsOf(Magick::Image& picture);

} // namespace xol::engine
