// The display monitors in enumeration order (filled by the desktop program from its screens,
// guarded by its own mutex). Read by the statistics client and window placement.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace xol {

struct MonitorRect {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    std::uint16_t width = 0, height = 0; // right − left, bottom − top
};

[[nodiscard]] MonitorRect MakeMonitorRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

// Copy of the list, taken under its mutex.
[[nodiscard]] std::vector<MonitorRect> Monitors();
void SetMonitors(std::vector<MonitorRect> monitors);
void AddMonitor(const MonitorRect& monitor);

} // namespace xol
