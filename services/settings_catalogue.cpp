/*
 * Typed reads and writes of the catalogued keys over any SettingsAccess. Reads with
 * store-if-missing write the default back, and each write picks a delayed save, no save or an
 * immediate one.
 */
#include "services/settings_catalogue.h"

namespace xol {

std::u16string ReadLanguage(SettingsAccess& settings) {
    // A missing language is stored as "en-US" and saved at once.
    return settings.GetWString(settings::kLanguage.key, std::u16string(settings::kDefaultLanguage), true);
}

void StoreLanguage(SettingsAccess& settings, const std::u16string& code) {
    settings.SetWString(settings::kLanguage.key, code, true);
}

WindowPlacement ReadWindowPlacement(SettingsAccess& settings) {
    WindowPlacement placement;
    placement.position = settings.GetInt2(settings::kWindowPosition.key, settings::kDefaultWindowPosition, true);
    placement.size = settings.GetUint16x2(settings::kWindowSize.key, settings::kDefaultWindowSize, true);
    return placement;
}

void StoreWindowPlacement(SettingsAccess& settings, std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) {
    // Both keys change; the second write restarts the save timer once for the pair.
    settings.SetInt2(settings::kWindowPosition.key, {left, top}, false);
    // The casts wrap: a width of 70000 is stored as 4464, and -1 as 65535.
    settings.SetUint16x2(settings::kWindowSize.key,
                           {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)}, true);
}

void WindowSizeQueried(SettingsAccess& settings) {
    // The store has no bare timer restart: writing the size back unchanged restarts it.
    const Uint16x2 unset{0, 0};
    // The size is read without storing, so {0,0} means it is missing or of another type, and then
    // nothing is written.
    const Uint16x2 size = settings.GetUint16x2(settings::kWindowSize.key, unset, false);
    if (size != unset) settings.SetUint16x2(settings::kWindowSize.key, size, true);
}

GenerationCounters ReadGenerationCounters(SettingsAccess& settings) {
    GenerationCounters counters;
    counters.succeeded = settings.GetInt(settings::kSuccessGenerate.key, 0, true);
    counters.started = settings.GetInt(settings::kStartedGenerate.key, 0, true);
    return counters;
}

void CountGenerationStarted(SettingsAccess& settings) {
    const auto key = settings::kStartedGenerate.key;
    // The counter is read with fallback 0 and without storing, so a missing counter becomes 1
    // after the first count.
    settings.SetInt(key, settings.GetInt(key, 0, false) + 1, true);
}

void CountGenerationSucceeded(SettingsAccess& settings) {
    const auto key = settings::kSuccessGenerate.key;
    settings.SetInt(key, settings.GetInt(key, 0, false) + 1, true);
}

void EraseGenerationCounters(SettingsAccess& settings) {
    // Each erase asks for its own immediate save.
    settings.Erase(settings::kSuccessGenerate.key, true);
    settings.Erase(settings::kStartedGenerate.key, true);
}

} // namespace xol
