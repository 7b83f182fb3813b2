#include "library/group_options.h"

#include "core/text.h"
#include "library/option_text.h"
#include "library/stored_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace xol {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 4> kKeys{"companions", "svgCopy", "adaptiveBackground", "comment"};
constexpr std::array<std::string_view, kCompanionCount> kCompanionNames{"webmanifest", "htmlHead", "iosContents",
                                                                        "androidAdaptive", "browserconfig"};
constexpr std::size_t kMaxCommentLength = 4000;

bool IsOpaqueColour(std::string_view text) {
    return text.size() == 7 && text.front() == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// A relative path of plain parts ending in ".svg": no part empty, "." or "..", no backslash or
// control character, at most 200 bytes.
bool IsSvgPath(std::string_view path) {
    if (path.empty() || path.size() > 200 || path.front() == '/' || path.back() == '/') return false;
    if (LowerAscii(path.substr(path.size() < 4 ? 0 : path.size() - 4)) != ".svg" || path.size() <= 4) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return std::none_of(path.begin(), path.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
               c == '>' || c == '|';
    });
}

// Companion names in enumeration order, each once; nullopt for an unknown name.
std::optional<std::vector<Companion>> CompanionsOf(const std::vector<std::string>& names) {
    std::array<bool, kCompanionCount> chosen{};
    for (const auto& name : names) {
        const auto companion = CompanionFromName(name);
        if (!companion) return std::nullopt;
        chosen[static_cast<std::size_t>(*companion)] = true;
    }
    std::vector<Companion> companions;
    for (std::size_t i = 0; i < kCompanionCount; ++i)
        if (chosen[i]) companions.push_back(static_cast<Companion>(i));
    return companions;
}

OptionError Refused(std::string_view key, std::string messageKey, std::string_view text, std::string_view accepted) {
    return OptionError{std::string(key), std::move(messageKey),
                       std::string(key) + ": " + QuotedValue(text) + " is not accepted; " + std::string(accepted)};
}

std::string CompanionChoices() {
    std::string text;
    for (const auto name : kCompanionNames) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// Reads one of our keys; false when its value cannot be used.
bool ReadKey(GroupOptions& options, std::string_view key, const Json& value) {
    if (key == "companions") {
        if (!value.is_array()) return false;
        std::vector<std::string> names;
        for (const auto& element : value) {
            if (!element.is_string()) return false;
            names.push_back(element.get<std::string>());
        }
        auto companions = CompanionsOf(names);
        if (!companions) return false;
        options.companions = std::move(*companions);
    } else if (key == "svgCopy") {
        if (!value.is_string() || !IsSvgPath(value.get<std::string>())) return false;
        options.svgCopy = value.get<std::string>();
    } else if (key == "adaptiveBackground") {
        if (!value.is_string() || !IsOpaqueColour(value.get<std::string>())) return false;
        options.adaptiveBackground = value.get<std::string>();
    } else if (key == "comment") {
        if (!value.is_string() || value.get<std::string>().size() > kMaxCommentLength) return false;
        options.comment = value.get<std::string>();
    }
    return true;
}

void WriteValues(Json& object, const GroupOptions& values) {
    if (!values.companions.empty()) {
        Json names = Json::array();
        for (const auto companion : values.companions) names.push_back(std::string(CompanionName(companion)));
        object["companions"] = std::move(names);
    }
    if (!values.svgCopy.empty()) object["svgCopy"] = values.svgCopy;
    if (!values.adaptiveBackground.empty()) object["adaptiveBackground"] = values.adaptiveBackground;
    if (!values.comment.empty()) object["comment"] = values.comment;
}

} // namespace

bool GroupOptions::Has(Companion companion) const {
    return std::find(companions.begin(), companions.end(), companion) != companions.end();
}

std::span<const std::string_view> GroupOptionKeys() { return kKeys; }

std::string_view CompanionName(Companion companion) { return kCompanionNames[static_cast<std::size_t>(companion)]; }

std::optional<Companion> CompanionFromName(std::string_view name) {
    const std::string lower = LowerAscii(TrimSpace(name));
    for (std::size_t i = 0; i < kCompanionNames.size(); ++i)
        if (LowerAscii(kCompanionNames[i]) == lower) return static_cast<Companion>(i);
    return std::nullopt;
}

StoredGroupOptions ReadGroupOptions(std::string_view bytes) {
    StoredGroupOptions stored;
    static_cast<StoredJson&>(stored) = ReadStoredJson(
        bytes, kKeys, [&stored](std::string_view key, const Json& value) { return ReadKey(stored.values, key, value); });
    return stored;
}

std::string WriteGroupOptions(const StoredGroupOptions& stored, const GroupOptions& values) {
    if (values == stored.values) return stored.original;
    return WriteStoredJson(stored, [&values](Json& object) { WriteValues(object, values); });
}

std::optional<OptionError> SetGroupOption(GroupOptions& options, std::string_view key, std::string_view raw) {
    const std::string_view text = TrimSpace(raw);
    if (key == "companions") {
        std::vector<std::string> names;
        if (!text.empty() && LowerAscii(text) != "none") {
            std::string_view rest = text;
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                names.emplace_back(TrimSpace(rest.substr(0, comma)));
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
        }
        auto companions = CompanionsOf(names);
        if (!companions)
            return Refused(key, "optionCompanionsForm", text, "use names from " + CompanionChoices() + ", separated by commas");
        options.companions = std::move(*companions);
    } else if (key == "svgCopy") {
        if (text.empty() || LowerAscii(text) == "none") {
            options.svgCopy.clear();
            return std::nullopt;
        }
        if (!IsSvgPath(text))
            return Refused(key, "optionSvgCopyForm", text, "use a relative path ending in .svg, e.g. favicon.svg");
        options.svgCopy = std::string(text);
    } else if (key == "adaptiveBackground") {
        if (text.empty() || LowerAscii(text) == "none") {
            options.adaptiveBackground.clear();
            return std::nullopt;
        }
        if (!IsOpaqueColour(text)) return Refused(key, "optionColourForm", text, "use #RRGGBB in hexadecimal digits");
        options.adaptiveBackground = std::string(text);
        for (std::size_t i = 1; i < options.adaptiveBackground.size(); ++i)
            options.adaptiveBackground[i] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(options.adaptiveBackground[i])));
    } else if (key == "comment") {
        if (raw.size() > kMaxCommentLength)
            return OptionError{std::string(key), "optionCommentForm",
                               "comment: longer than " + std::to_string(kMaxCommentLength) + " bytes"};
        options.comment = std::string(raw);
    } else {
        std::string known;
        for (const auto k : kKeys) known += (known.empty() ? "" : ", ") + std::string(k);
        return OptionError{std::string(key), "optionUnknown",
                           QuotedValue(key) + " is not a group option; the options are " + known};
    }
    return std::nullopt;
}

std::string GroupOptionText(const GroupOptions& options, std::string_view key) {
    if (key == "companions") {
        std::string text;
        for (const auto companion : options.companions) text += (text.empty() ? "" : ",") + std::string(CompanionName(companion));
        return text;
    }
    if (key == "svgCopy") return options.svgCopy;
    if (key == "adaptiveBackground") return options.adaptiveBackground;
    if (key == "comment") return options.comment;
    return {};
}

} // namespace xol
