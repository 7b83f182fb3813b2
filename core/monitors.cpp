#include "monitors.h"

namespace xol {
namespace {
std::mutex monitorMutex;
std::vector<MonitorRect> monitorList;
} // namespace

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

std::vector<MonitorRect> Monitors() {
    std::lock_guard lock(monitorMutex);
    return monitorList;
}

void SetMonitors(std::vector<MonitorRect> monitors) {
    std::lock_guard lock(monitorMutex);
    monitorList = std::move(monitors);
}

void AddMonitor(const MonitorRect& monitor) {
    std::lock_guard lock(monitorMutex);
    monitorList.push_back(monitor);
}

} // namespace xol
