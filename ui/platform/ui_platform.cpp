/*
 * Keeps the process-wide platform in a function-local static. Platform throws std::logic_error
 * until SetPlatform has stored one, and throws again after a null platform is set.
 */
#include "ui/platform/ui_platform.h"

#include <stdexcept>

namespace xol::ui {
namespace {
std::shared_ptr<UiPlatform>& PlatformSlot() {
    static std::shared_ptr<UiPlatform> platform;
    return platform;
}
} // namespace

UiPlatform& Platform() {
    auto& p = PlatformSlot();
    if (!p) throw std::logic_error("platform services not set");
    return *p;
}

void SetPlatform(std::shared_ptr<UiPlatform> platform) { PlatformSlot() = std::move(platform); }

} // namespace xol::ui
