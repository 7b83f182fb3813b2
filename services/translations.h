// The translations and styles service: the dictionary of the current
// language (message key → text), the dictionary of the current style (style key → Style),
// the language list and the language switch. The application context owns the program's instance
// and front ends hand it on as the Translator of what they show; lookups are safe from any
// thread, switching happens on the UI thread.
#pragma once

#include "core/translator.h"

#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace xol {

class SettingsAccess;

// A style resource: named properties ("background", "foreground", "qss", ...) as texts.
struct Style {
    std::map<std::string, std::string, std::less<>> properties;
    [[nodiscard]] bool empty() const { return properties.empty(); }
    // The property's text, or empty.
    [[nodiscard]] std::string Get(std::string_view name) const;
};

struct LanguageEntry {
    std::string code;           // "en-US"
    std::u16string displayName; // "English (United States)"
};

class Translations final : public Translator {
public:
    Translations() = default; // both dictionaries empty

    // The language list, sorted by display name (UTF-16 code-unit order); entries whose
    // display name is not a text are skipped.
    [[nodiscard]] static std::vector<xol::LanguageEntry> LanguageList();
    // Fills knownLanguageCodes from the language list, in its sorted order, and returns it.
    std::vector<xol::LanguageEntry> LoadLanguageList();
    void SetKnownLanguageCodes(std::vector<std::string> codes);
    [[nodiscard]] std::vector<std::string> knownLanguageCodes() const;
    [[nodiscard]] static const std::vector<std::string>& knownStyleNames(); // "S0", "S1"

    // Where a language switch is remembered ("lng"); none: switches are not stored.
    void SetSettings(std::shared_ptr<SettingsAccess> settings);
    // Switches the language when the code has 5 characters and is known; stores it as "lng"
    // in the settings given to SetSettings (save soon). Anything else changes nothing. True
    // when switched.
    bool SetLanguage(std::u16string_view code);
    // The code of the dictionary now loaded (empty before the first switch).
    [[nodiscard]] std::string CurrentLanguageCode() const;

    // The text of a message key; an absent key logs "Key {} not found in currentLanguage."
    // and answers the key itself.
    [[nodiscard]] std::u16string Translate(std::string_view key) const;
    // Translator: the same as Translate.
    [[nodiscard]] std::u16string Text(std::string_view key) const override { return Translate(key); }
    // The bound-text converter: no key → "keyNotFound"; a present key → its text; an absent
    // key → the same ERROR line and no text.
    [[nodiscard]] std::optional<std::u16string> GetUiSms(std::optional<std::string_view> key) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // Loads a style dictionary ("S0") into currentStyle; false when there is no such style.
    bool LoadStyle(std::string_view styleName);
    // No key → nothing; a present key → its Style; an absent key logs
    // "Key {} not found in currentStyle." and answers an empty Style.
    [[nodiscard]] std::optional<xol::Style> GetStyle(std::optional<std::string_view> key) const;

    // Reads a language dictionary from the embedded resources (tests compare languages).
    [[nodiscard]] static std::optional<std::unordered_map<std::string, std::u16string>> ReadLanguage(std::string_view code);

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, std::u16string> currentLanguage_;
    std::unordered_map<std::string, xol::Style> currentStyle_;
    std::vector<std::string> knownLanguageCodes_;
    std::string currentCode_;
    std::shared_ptr<SettingsAccess> settings_;
};

} // namespace xol
