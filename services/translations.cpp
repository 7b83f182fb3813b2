/*
 * Loads the language list, language dictionaries and style dictionaries from embedded JSON
 * resources and serves lookups from them under one shared mutex. Each loader parses and builds its
 * map without the lock, then takes the unique lock only to swap the finished map in, so readers
 * see either the old dictionary or the whole new one. Lookups take the shared lock, copy out the
 * text or Style they find, and log a missing key after releasing it. SetLanguage accepts only
 * codes registered through SetKnownLanguageCodes, so LoadLanguageList must run before any switch
 * can succeed.
 */
#include "services/translations.h"

#include "core/logger.h"
#include "core/text.h"
#include "core/translator.h"
#include "services/embedded_resources.h"
#include "services/settings_catalogue.h"
#include "services/settings_access.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>

namespace xol {

namespace {

// Parses without exceptions. Malformed JSON comes back discarded and is logged and answered as
// nullopt, as is valid JSON that is not an object. A resource that is not found gives nullopt with
// no log line.
std::optional<nlohmann::json> ReadJsonResource(std::string_view name) {
    const auto data = xol::FindEmbeddedResource(name);
    if (!data) return std::nullopt;
    auto json = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        xol::WriteLog(xol::LogLevel::Error, "Resource " + std::string(name) + " is not a JSON object.");
        return std::nullopt;
    }
    return json;
}

void LogMissing(std::string_view key, std::string_view dictionary) {
    xol::WriteLog(xol::LogLevel::Error, "Key " + std::string(key) + " not found in " + std::string(dictionary) + ".");
}

} // namespace

std::string xol::Style::Get(std::string_view name) const {
    const auto it = properties.find(name);
    return it != properties.end() ? it->second : std::string{};
}

std::vector<xol::LanguageEntry> Translations::LanguageList() {
    std::vector<xol::LanguageEntry> list;
    const auto json = ReadJsonResource("lng");
    if (!json) return list;
    for (const auto& [code, name] : json->items()) {
        if (!name.is_string()) continue;
        list.push_back({code, xol::FromUtf8(name.get<std::string>())});
    }
    std::sort(list.begin(), list.end(), [](const xol::LanguageEntry& a, const xol::LanguageEntry& b) {
        return a.displayName < b.displayName; // char16_t order: ordinal over UTF-16 code units
    });
    return list;
}

std::vector<xol::LanguageEntry> Translations::LoadLanguageList() {
    auto list = LanguageList();
    std::vector<std::string> codes;
    for (const auto& entry : list) codes.push_back(entry.code);
    SetKnownLanguageCodes(std::move(codes));
    return list;
}

void Translations::SetKnownLanguageCodes(std::vector<std::string> codes) {
    std::unique_lock lock(mutex_);
    knownLanguageCodes_ = std::move(codes);
}

std::vector<std::string> Translations::knownLanguageCodes() const {
    std::shared_lock lock(mutex_);
    return knownLanguageCodes_;
}

const std::vector<std::string>& Translations::knownStyleNames() {
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const std::vector<std::string> names{"S0", "S1"};
    return names;
}

std::optional<std::unordered_map<std::string, std::u16string>> Translations::ReadLanguage(std::string_view code) {
    const auto json = ReadJsonResource(code);
    if (!json) return std::nullopt;
    std::unordered_map<std::string, std::u16string> dictionary;
    for (const auto& [key, text] : json->items())
        if (text.is_string()) dictionary.emplace(key, xol::FromUtf8(text.get<std::string>()));
    return dictionary;
}

bool Translations::SetLanguage(std::u16string_view code) {
    // The length is counted in UTF-16 units before any lookup, so only five-unit codes such as
    // en-US get as far as the known list.
    if (code.size() != 5) return false;
    const std::string narrow = xol::ToUtf8(code);
    {
        std::shared_lock lock(mutex_);
        if (std::find(knownLanguageCodes_.begin(), knownLanguageCodes_.end(), narrow) == knownLanguageCodes_.end())
            return false;
    }
    // The shared lock is released before the resource is read and parsed, so lookups go on
    // meanwhile. A known code whose resource is missing or malformed fails here and leaves the
    // current language untouched.
    auto dictionary = ReadLanguage(narrow);
    if (!dictionary) {
        xol::WriteLog(xol::LogLevel::Error, "Language " + narrow + " has no dictionary.");
        return false;
    }
    {
        std::unique_lock lock(mutex_);
        currentLanguage_ = std::move(*dictionary);
        currentCode_ = narrow;
    }
    // The pointer is copied under the lock and used after it. StoreLanguage therefore runs without
    // the mutex held, and a concurrent SetSettings cannot drop the object mid-call.
    std::shared_ptr<SettingsAccess> settings;
    {
        std::shared_lock lock(mutex_);
        settings = settings_;
    }
    if (settings) StoreLanguage(*settings, std::u16string(code));
    return true;
}

std::string Translations::CurrentLanguageCode() const {
    std::shared_lock lock(mutex_);
    return currentCode_;
}

std::u16string Translations::Translate(std::string_view key) const {
    {
        std::shared_lock lock(mutex_);
        if (const auto it = currentLanguage_.find(std::string(key)); it != currentLanguage_.end()) return it->second;
    }
    LogMissing(key, "currentLanguage");
    // The fallback is the key itself converted to UTF-16, so an untranslated message still shows
    // its key text.
    return xol::FromUtf8(key);
}

std::optional<std::u16string> Translations::GetUiSms(std::optional<std::string_view> key) const {
    // A missing key argument is not treated as an error: it answers the literal text keyNotFound
    // and logs nothing.
    if (!key) return u"keyNotFound";
    {
        std::shared_lock lock(mutex_);
        if (const auto it = currentLanguage_.find(std::string(*key)); it != currentLanguage_.end()) return it->second;
    }
    LogMissing(*key, "currentLanguage");
    return std::nullopt;
}

bool Translations::HasKey(std::string_view key) const {
    std::shared_lock lock(mutex_);
    return currentLanguage_.contains(std::string(key));
}

bool Translations::LoadStyle(std::string_view styleName) {
    const auto json = ReadJsonResource(styleName);
    if (!json) return false;
    std::unordered_map<std::string, xol::Style> styles;
    for (const auto& [key, value] : json->items()) {
        if (!value.is_object()) continue;
        xol::Style style;
        for (const auto& [property, text] : value.items())
            if (text.is_string()) style.properties.emplace(property, text.get<std::string>());
        styles.emplace(key, std::move(style));
    }
    // The whole style dictionary is replaced, not merged, so keys of the previously loaded style
    // disappear.
    std::unique_lock lock(mutex_);
    currentStyle_ = std::move(styles);
    return true;
}

std::optional<xol::Style> Translations::GetStyle(std::optional<std::string_view> key) const {
    if (!key) return std::nullopt;
    xol::Style style;
    {
        std::shared_lock lock(mutex_);
        if (const auto it = currentStyle_.find(std::string(*key)); it != currentStyle_.end()) return it->second;
    }
    LogMissing(*key, "currentStyle");
    return style;
}

void Translations::SetSettings(std::shared_ptr<SettingsAccess> settings) {
    std::unique_lock lock(mutex_);
    settings_ = std::move(settings);
}

} // namespace xol
