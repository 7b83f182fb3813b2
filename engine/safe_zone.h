// The shapes platforms cut icons to, measured and made on a fitted picture: how far from the
// canvas centre its visible pixels reach (the safe-zone step of the writer shrinks the picture
// until that lies inside a circle), and the circle mask of round icons.
#pragma once

#include <Magick++.h>

#include <optional>
#include <string>

namespace xol::engine {

// A pixel is visible when its alpha is above this level of 255 and, against a known background,
// when one of its channels differs from it by more than this level.
inline constexpr int kVisibleLevel = 8;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The background a picture's content is told from: the output's own (`argb` "#AARRGGBB"), none
// when it is clear.
[[nodiscard]] std::optional<Rgb> ContentBackground(const std::string& argb);

// Distance in pixels from the canvas centre to the farthest corner of a visible pixel; 0 when
// no pixel is visible.
[[nodiscard]] double FarthestVisible(const Magick::Image& picture, const std::optional<Rgb>& background);

// Everything outside the circle inscribed in the canvas becomes transparent; pixels on the edge
// keep the part of their alpha the circle covers.
void MaskToCircle(Magick::Image& picture);

} // namespace xol::engine
