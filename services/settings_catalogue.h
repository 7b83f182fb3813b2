// The catalogue of persisted settings: every key the program keeps in the settings store,
// its type tag and default, and the reads (store-if-missing) and writes the program makes.
// All functions take the settings explicitly; the application context holds the program's.
#pragma once

#include "services/settings_access.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xol::settings {

struct KeyInfo {
    std::string_view key;
    std::string_view tag; // the store's type tag
};

inline constexpr KeyInfo kLanguage{"lng", "wstring"};
inline constexpr KeyInfo kWindowPosition{"winPos", "int2"};
inline constexpr KeyInfo kWindowSize{"winSize", "uint16_t2"};
inline constexpr KeyInfo kSoftwareId{"softwareId", "string"};
inline constexpr KeyInfo kStartedGenerate{"startedGenerate", "int"};
inline constexpr KeyInfo kSuccessGenerate{"successGenerate", "int"};
// Service addresses and the statistics switch; read without storing (absent = default).
inline constexpr KeyInfo kWebServiceBase{"webServiceBase", "string"};
inline constexpr KeyInfo kAnalyticsUrl{"analyticsUrl", "string"};
inline constexpr KeyInfo kCaBundle{"caBundle", "string"};
inline constexpr KeyInfo kStatistics{"statistics", "bool"};
// The desktop's memory across restarts, as texts it encodes itself: each group's ticked tree
// entries, and the size, format and fit of the last image template saved.
inline constexpr KeyInfo kTickedTemplates{"tickedTemplates", "string"};
inline constexpr KeyInfo kLastTemplate{"lastTemplate", "string"};

inline constexpr std::u16string_view kDefaultLanguage = u"en-US";
inline constexpr Int2 kDefaultWindowPosition{-21, -21};
inline constexpr Uint16x2 kDefaultWindowSize{1280, 720};
inline constexpr std::size_t kSoftwareIdLength = 16;

} // namespace xol::settings

namespace xol {

// "lng", stored as "en-US" when missing.
[[nodiscard]] std::u16string ReadLanguage(SettingsAccess& settings);
// Stores the picked language and restarts the save timer.
void StoreLanguage(SettingsAccess& settings, const std::u16string& code);

struct WindowPlacement {
    Int2 position = settings::kDefaultWindowPosition;
    Uint16x2 size = settings::kDefaultWindowSize;
};
// "winPos" and "winSize", each stored with its default when missing.
[[nodiscard]] WindowPlacement ReadWindowPlacement(SettingsAccess& settings);
// A position or size change: both keys set without their own save request, then one timer
// restart. Width and height are kept modulo 65,536.
void StoreWindowPlacement(SettingsAccess& settings, std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height);
// The minimum-size query of the window restarts the save timer.
void WindowSizeQueried(SettingsAccess& settings);

// "startedGenerate" and "successGenerate" (stored as 0 when missing), and their removal
// with an immediate save.
struct GenerationCounters {
    std::int32_t succeeded = 0;
    std::int32_t started = 0;
};
[[nodiscard]] GenerationCounters ReadGenerationCounters(SettingsAccess& settings);
// Raise one counter by one (save soon); the report of earlier generations sends and clears them.
void CountGenerationStarted(SettingsAccess& settings);
void CountGenerationSucceeded(SettingsAccess& settings);
void EraseGenerationCounters(SettingsAccess& settings);

} // namespace xol
