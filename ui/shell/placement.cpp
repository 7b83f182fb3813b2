/*
 * Implements the rectangle rules for placing the window. RestorePlacement keeps a saved rectangle
 * only if FitsMonitor accepts it on some monitor; otherwise it centres the default size in the
 * given area. ClampToArea then pulls a rectangle into an area, and MinimumWithin keeps the minimum
 * size from exceeding that area.
 */
#include "ui/shell/placement.h"

#include "core/constants.h"

#include <algorithm>
#include <cmath>

namespace xol::ui {

bool FitsMonitor(const xol::MonitorRect& m, const WindowRect& r) {
    // The left edge may lie up to 8 units outside the monitor on either side, and the right edge
    // must stay before right + 8. The top has no slack, and the bottom is strict.
    return m.left - 8 <= r.x && r.x <= m.right + 8 && r.y >= m.top && r.x + r.width < m.right + 8 &&
           r.y + r.height < m.bottom;
}

WindowRect CentredDefault(const WindowRect& area) {
    WindowRect r;
    r.width = xol::kDefaultWindowSize.first;
    r.height = xol::kDefaultWindowSize.second;
    r.x = area.x + (area.width - r.width) / 2;
    r.y = area.y + (area.height - r.height) / 2;
    return r;
}

WindowRect RestorePlacement(const std::vector<xol::MonitorRect>& monitors, const WindowRect& saved,
                            const WindowRect& area) {
    // With no monitors reported, the saved rectangle is kept unchecked.
    if (monitors.empty()) return saved;
    for (const auto& m : monitors)
        if (FitsMonitor(m, saved)) return saved;
    return CentredDefault(area);
}

WindowRect ClampToArea(WindowRect r, const WindowRect& area, std::pair<int, int> minimum) {
    if (area.width <= 0 || area.height <= 0) return r;
    constexpr std::int32_t kSlack = 8;
    // The size is clamped first because both moves below use it. The minimum wins over the area: a
    // width of 500 with a minimum of 800 becomes 800.
    r.width = std::max(std::min(r.width, area.width), minimum.first);
    r.height = std::max(std::min(r.height, area.height), minimum.second);
    // within the slack it stays; beyond it, it is moved flush with the edge it crossed
    if (r.x < area.x - kSlack || r.width >= area.width) r.x = area.x;
    else if (r.x + r.width > area.x + area.width + kSlack) r.x = area.x + area.width - r.width;
    const std::int32_t lastY = area.y + area.height - r.height;
    // There is no vertical slack. A rectangle taller than the area, which only the minimum can
    // cause, is pinned to the area's top.
    r.y = lastY < area.y ? area.y : std::clamp(r.y, area.y, lastY);
    return r;
}

std::pair<int, int> MinimumWithin(std::pair<int, int> wanted, const WindowRect& area) {
    if (area.width <= 0 || area.height <= 0) return wanted;
    return {std::min(wanted.first, area.width), std::min(wanted.second, area.height)};
}

std::pair<std::uint16_t, std::uint16_t> StoredSize(std::int32_t width, std::int32_t height) {
    return {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
}

} // namespace xol::ui
