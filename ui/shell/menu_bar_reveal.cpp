/*
 * Measures how far the pointer is from the menu bar and how much opacity that distance earns while
 * the pointer is near.
 */
#include "ui/shell/menu_bar_reveal.h"

#include <algorithm>
#include <cmath>

namespace xol::ui {

double DistanceToRect(double x, double y, const BarRect& r) {
    const double dx = std::max({r.left - x, 0.0, x - r.right});
    const double dy = std::max({r.top - y, 0.0, y - r.bottom});
    return std::hypot(dx, dy);
}

std::optional<float> RevealOpacity(double distance) {
    if (distance >= 100.0) return std::nullopt;
    // Full opacity up to 25 units, 0.5 at 50, and zero from 75 to 100.
    return static_cast<float>(std::clamp(1.5 - distance / 50.0, 0.0, 1.0));
}

} // namespace xol::ui
