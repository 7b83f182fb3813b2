#include "services/settings_catalogue.h"

namespace xol {

std::u16string ReadLanguage(SettingsAccess& settings) {
    return settings.GetWString(settings::kLanguage.key, std::u16string(settings::kDefaultLanguage), true);
}

void StoreLanguage(SettingsAccess& settings, const std::u16string& code) {
    settings.SetWString(settings::kLanguage.key, code, true);
}

WindowPlacement ReadWindowPlacement(SettingsAccess& settings) {
    WindowPlacement placement;
    placement.position = settings.GetInt2(settings::kWindowPosition.key, settings::kDefaultWindowPosition, true);
    placement.size = settings.GetUInt16Pair(settings::kWindowSize.key, settings::kDefaultWindowSize, true);
    return placement;
}

void StoreWindowPlacement(SettingsAccess& settings, std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) {
    settings.SetInt2(settings::kWindowPosition.key, {left, top}, false);
    settings.SetUInt16Pair(settings::kWindowSize.key,
                           {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)}, false);
    settings.SaveSoon();
}

void WindowSizeQueried(SettingsAccess& settings) { settings.SaveSoon(); }

GenerationCounters ReadGenerationCounters(SettingsAccess& settings) {
    GenerationCounters counters;
    counters.succeeded = settings.GetInt(settings::kSuccessGenerate.key, 0, true);
    counters.started = settings.GetInt(settings::kStartedGenerate.key, 0, true);
    return counters;
}

void EraseGenerationCounters(SettingsAccess& settings) {
    settings.Erase(settings::kSuccessGenerate.key, true);
    settings.Erase(settings::kStartedGenerate.key, true);
}

} // namespace xol
