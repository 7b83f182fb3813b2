// A display monitor's rectangle, as the desktop program reads its screens at start (handed to
// the statistics client through the start options) and the window reads them for placement.
#pragma once

#include <cstdint>

namespace xol {

struct MonitorRect {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    std::uint16_t width = 0, height = 0; // right − left, bottom − top
};

[[nodiscard]] MonitorRect MakeMonitorRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

} // namespace xol
