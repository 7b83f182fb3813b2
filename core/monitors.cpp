/*
 * Builds a MonitorRect from origin and size; width and height are taken back from right and bottom
 * through a 16-bit cast.
 */
#include "monitors.h"

namespace xol {

MonitorRect MakeMonitorRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    MonitorRect m;
    m.left = left;
    m.top = top;
    m.right = left + width;
    m.bottom = top + height;
    m.width = static_cast<std::uint16_t>(m.right - m.left);
    m.height = static_cast<std::uint16_t>(m.bottom - m.top);
    return m;
}

} // namespace xol
