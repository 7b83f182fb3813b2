// The menu bar's proximity reveal: the pointer's distance to the bar and the opacity it earns
// (1.5 − d/50 inside 100 units, clamped), and the fade-out beyond. Plain C++.
#pragma once

#include <optional>

namespace xol::ui {

struct BarRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Distance from the point to the rectangle, 0 inside it.
[[nodiscard]] double DistanceToRect(double x, double y, const BarRect& r);
// The target opacity while the pointer is near (d < 100), nothing when it is far.
[[nodiscard]] std::optional<float> RevealOpacity(double distance);

} // namespace xol::ui
