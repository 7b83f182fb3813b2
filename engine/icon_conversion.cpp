/*
 * Turns raw icon pixels into the current picture. ConvertIcon checks the buffer, fills alpha from
 * the mask when the colour pixels carry none and crops a small drawing out of a 256-pixel canvas.
 * Only then does it compare depth and size with the picture already held. PixelsOf goes the other
 * way, reading a decoded picture back as RGBA bytes.
 */
#include "icon_conversion.h"

#include <algorithm>

namespace xol::engine {
namespace {

constexpr std::uint32_t kJumboSide = 256;
constexpr std::uint32_t kSmallDrawing = 129; // a drawing whose larger side is below this is cropped

// The mask is used only when every alpha byte is zero and it has one byte per pixel; mask 0
// becomes opaque, any other value transparent.
void ApplyMaskWhenNoAlpha(IconPixels& icon) {
    const std::size_t pixels = static_cast<std::size_t>(icon.width) * icon.height;
    for (std::size_t i = 0; i < pixels; ++i)
        if (icon.rgba[i * 4 + 3] != 0) return;
    if (icon.mask.size() != pixels) return;
    for (std::size_t i = 0; i < pixels; ++i) icon.rgba[i * 4 + 3] = icon.mask[i] == 0 ? 0xFF : 0;
}

void CropSmallDrawing(IconPixels& icon) {
    // Only a canvas 256 wide is considered. The box around non-transparent pixels is kept when its
    // larger side is at most 128, so a 48 by 48 drawing becomes a 48 by 48 picture. A fully
    // transparent canvas is left whole.
    if (icon.width != kJumboSide || icon.height == 0) return;
    std::uint32_t left = icon.width, top = icon.height, right = 0, bottom = 0;
    bool any = false;
    for (std::uint32_t y = 0; y < icon.height; ++y)
        for (std::uint32_t x = 0; x < icon.width; ++x)
            if (icon.rgba[(static_cast<std::size_t>(y) * icon.width + x) * 4 + 3] != 0) {
                any = true;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (!any) return;
    const std::uint32_t w = right - left + 1, h = bottom - top + 1;
    if (std::max(w, h) >= kSmallDrawing) return;
    std::vector<std::uint8_t> cropped(static_cast<std::size_t>(w) * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        std::copy_n(icon.rgba.begin() + static_cast<std::ptrdiff_t>(((top + y) * icon.width + left) * 4), w * 4,
                    cropped.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
    icon.rgba = std::move(cropped);
    icon.width = w;
    icon.height = h;
}

} // namespace

std::uint32_t ConvertIcon(IconPixels icon, Picture& picture, std::uint16_t bestDepth, std::uint16_t candidateDepth) {
    if (icon.width == 0 || icon.height == 0 || icon.width > 0xFFFF || icon.height > 0xFFFF ||
        icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
        return 0;
    ApplyMaskWhenNoAlpha(icon);
    CropSmallDrawing(icon);
    // The comparison sees the cropped size, so a cropped drawing competes at its drawn size.
    if (candidateDepth < bestDepth) return 0;
    // At equal depth a candidate loses only when both sides are smaller; an equally sized one
    // replaces the picture.
    if (candidateDepth == bestDepth && picture && icon.width < picture->columns() && icon.height < picture->rows()) return 0;
    auto fresh = NewPicture();
    fresh->read(icon.width, icon.height, "RGBA", Magick::CharPixel, icon.rgba.data());
    picture = std::move(fresh);
    return icon.width | (icon.height << 16);
}

IconPixels PixelsOf(Magick::Image& picture) {
    IconPixels icon;
    icon.width = static_cast<std::uint32_t>(picture.columns());
    icon.height = static_cast<std::uint32_t>(picture.rows());
    icon.rgba.resize(static_cast<std::size_t>(icon.width) * icon.height * 4);
    if (!icon.rgba.empty()) picture.write(0, 0, icon.width, icon.height, "RGBA", Magick::CharPixel, icon.rgba.data());
    return icon;
}

} // namespace xol::engine
