// Restoring the main window's placement: a saved rectangle is kept only when it fits some
// monitor (8 units of slack left and right, strict at the bottom), else the window is centred
// at the default size in the display area nearest to it. Plain C++.
#pragma once

#include "core/monitors.h"

#include <cstdint>
#include <vector>

namespace xol::ui {

struct WindowRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

[[nodiscard]] bool FitsMonitor(const xol::MonitorRect& m, const WindowRect& r);
// `area`: the display area nearest to the window (its work area), used when nothing fits.
[[nodiscard]] WindowRect RestorePlacement(const std::vector<xol::MonitorRect>& monitors, const WindowRect& saved,
                                          const WindowRect& area);
// Keeps a window inside `area` (a present screen's available area, in the window's own units):
// no larger than the area unless the minimum size needs it; within 8 units of slack left and
// right it stays, beyond them it is moved flush with that edge.
[[nodiscard]] WindowRect ClampToArea(WindowRect r, const WindowRect& area, std::pair<int, int> minimum);
// Centres the default-size window in `area`.
[[nodiscard]] WindowRect CentredDefault(const WindowRect& area);
// The window's smallest size on a screen whose available area (in the window's own units, the
// window system's frame already taken off) is `area`: `wanted`, or the area where the screen is
// smaller, so the whole window (its Generate button with it) always fits on the screen.
[[nodiscard]] std::pair<int, int> MinimumWithin(std::pair<int, int> wanted, const WindowRect& area);
// The value stored as "winSize": each side kept modulo 65,536.
[[nodiscard]] std::pair<std::uint16_t, std::uint16_t> StoredSize(std::int32_t width, std::int32_t height);

} // namespace xol::ui
