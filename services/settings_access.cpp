/*
 * Keeps one registered settings object behind a mutex. Readers get a shared_ptr copy, which stays
 * valid if another object is registered later.
 */
#include "services/settings_access.h"

#include <mutex>

namespace xol {
namespace {
std::mutex settingsMutex;
std::shared_ptr<SettingsAccess> registered;
} // namespace

void RegisterSettings(std::shared_ptr<SettingsAccess> settings) {
    std::lock_guard lock(settingsMutex);
    registered = std::move(settings);
}

std::shared_ptr<SettingsAccess> CurrentSettings() {
    std::lock_guard lock(settingsMutex);
    return registered;
}

} // namespace xol
