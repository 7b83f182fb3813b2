/*
 * Defines the group options table. Each row holds a key, an optional flag with its help, a refusal
 * key, accepted-form text and a codec that reads and writes stored JSON and parses and prints
 * text. Lookups, the changes-only JSON writer and SetGroupOption all go through kRows, so an
 * option needs one row plus its GroupOptions member. Validators for SVG paths, addresses, base
 * addresses and reverse-DNS ids run before a codec stores text. Stored bytes are returned
 * untouched when no value changed; otherwise only options that differ from a default GroupOptions
 * are written.
 */
#include "library/group_options.h"

#include "core/text.h"
#include "library/option_codecs.h"
#include "library/option_text.h"
#include "library/stored_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace xol {
namespace {

using Json = nlohmann::json;
using namespace option_codecs;
using O = GroupOptions;

// Indexed by the Companion value, so the order must match that enumeration, as CompanionName and
// CompanionFromName rely on it.
constexpr std::array<std::string_view, kCompanionCount> kCompanionNames{"webmanifest", "htmlHead", "iosContents",
                                                                        "androidAdaptive", "browserconfig"};
// Indexed by the Display value, both by DisplayName and by the display row's ChoiceCodec.
constexpr std::array<std::string_view, 4> kDisplayNames{"fullscreen", "standalone", "minimal-ui", "browser"};
constexpr std::size_t kMaxCommentLength = 4000;
constexpr std::size_t kMaxAddressLength = 2000;

// A relative path of plain parts ending in ".svg": no part empty, "." or "..", no backslash or
// control character, at most 200 bytes.
bool IsSvgPath(std::string_view path) {
    // An absolute path or a trailing slash is refused before the parts are split.
    if (path.empty() || path.size() > 200 || path.front() == '/' || path.back() == '/') return false;
    // The suffix test ignores case, so icon.SVG passes. A path that is only ".svg" fails the size
    // test.
    if (LowerAscii(path.substr(path.size() < 4 ? 0 : path.size() - 4)) != ".svg" || path.size() <= 4) return false;
    std::size_t start = 0;
    // start runs up to size() inclusive, so the part after the last '/' is checked too. A doubled
    // slash, as in "a//b.svg", gives an empty part and is refused.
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

// An address as HTML attributes and JSON carry it: no space, control character, quote or angle
// bracket, at most 2000 bytes.
bool IsAddress(std::string_view text) {
    if (text.empty() || text.size() > kMaxAddressLength) return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes up to 0x20 include the space, so every space is refused.
        return byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\';
    });
}

// Where the files will be served from: "./" (relative to the page, as the files lie), a path
// from the site's root ("/", "/app/"), or an absolute http(s) address; always ending in '/'.
std::optional<std::string> BaseAddress(std::string_view text) {
    if (!IsAddress(text)) return std::nullopt;
    std::string base(text);
    // A lone "." stands for the page's own folder and becomes "./".
    if (base == ".") base = "./";
    const std::string lower = LowerAscii(base);
    const bool absolute = lower.starts_with("https://") || lower.starts_with("http://");
    // Only a leading '/', a leading "./" or an http(s) scheme in any case is accepted, so "app/"
    // is refused.
    if (!(base.front() == '/' || base.starts_with("./") || absolute)) return std::nullopt;
    // A leading "//" passes the test above, so it has to be refused here.
    if (base.starts_with("//")) return std::nullopt; // another host without a scheme
    if (absolute && base.find('/', lower.find("//") + 2) == std::string::npos) base += '/';
    if (base.back() != '/') base += '/';
    return base;
}

// A reverse-DNS identifier: at least two parts separated by dots, each a letter or '_' followed
// by letters, digits, '_' or '-'; at most 255 bytes.
bool IsAppId(std::string_view text) {
    if (text.empty() || text.size() > 255) return false;
    std::size_t parts = 0, start = 0;
    // As in IsSvgPath, start reaching size() checks the part after the last dot, and a trailing
    // dot gives an empty part. "org.example.App" counts 3 parts.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part.empty()) return false;
        const auto first = static_cast<unsigned char>(part.front());
        // A first byte of 0x80 or above can pass this test, but the all_of check below requires
        // ASCII.
        if (!(std::isalpha(first) || part.front() == '_')) return false;
        if (!std::all_of(part.begin(), part.end(), [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte < 0x80 && (std::isalnum(byte) || c == '_' || c == '-');
            }))
            return false;
        ++parts;
        start = end + 1;
    }
    // A single part, such as "App", is refused.
    return parts >= 2;
}

// Companion names in enumeration order, each once; nullopt for an unknown name.
std::optional<std::vector<Companion>> CompanionsOf(const std::vector<std::string>& names) {
    // Marking by index drops duplicates and puts names in enumeration order, so
    // "browserconfig,webmanifest" becomes webmanifest, then browserconfig.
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

// Companions as a JSON array of names or as comma-separated text. Both paths pass through
// CompanionsOf, so one unknown name refuses the whole list and leaves o unchanged.
struct CompanionsCodec {
    using Options = O;
    static bool Read(O& o, const Json& value) {
        if (!value.is_array()) return false;
        std::vector<std::string> names;
        for (const auto& element : value) {
            if (!element.is_string()) return false;
            names.push_back(element.get<std::string>());
        }
        auto companions = CompanionsOf(names);
        if (!companions) return false;
        o.companions = std::move(*companions);
        return true;
    }
    static Json Value(const O& o) {
        // An empty list is written as null.
        if (o.companions.empty()) return Json(nullptr);
        Json names = Json::array();
        for (const auto companion : o.companions) names.push_back(std::string(CompanionName(companion)));
        return names;
    }
    static bool Parse(O& o, std::string_view text) {
        std::vector<std::string> names;
        // Empty text or "none" in any case gives an empty list. Otherwise each comma-separated
        // piece is trimmed, and an empty piece, as in "a,,b", is refused as unknown.
        if (!text.empty() && LowerAscii(text) != "none") {
            std::string_view rest = text;
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                names.emplace_back(TrimSpace(rest.substr(0, comma)));
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
        }
        auto companions = CompanionsOf(names);
        if (!companions) return false;
        o.companions = std::move(*companions);
        return true;
    }
    static std::string Text(const O& o) {
        std::string text;
        for (const auto companion : o.companions) text += (text.empty() ? "" : ",") + std::string(CompanionName(companion));
        return text;
    }
};

// A std::string member whose text passes `Accepts` (after `Normal`), empty (or "none") for the
// member's default.
template <std::string O::*Member, bool (*Accepts)(std::string_view), std::optional<std::string> (*Normal)(std::string_view)>
struct CheckedTextCodec {
    using Options = O;
    static bool Read(O& o, const Json& value) {
        if (!value.is_string()) return false;
        const auto normal = Normal(value.get<std::string>());
        // Stored JSON must already be in normal form. A baseUrl stored as "/app" normalises to
        // "/app/" and is refused on read, even though Parse accepts "/app".
        if (!normal || !Accepts(*normal) || *normal != value.get<std::string>()) return false;
        o.*Member = *normal;
        return true;
    }
    // An empty member is written as null.
    static Json Value(const O& o) { return (o.*Member).empty() ? Json(nullptr) : Json(o.*Member); }
    static bool Parse(O& o, std::string_view text) {
        if (text.empty() || LowerAscii(text) == "none") {
            // Resets the member to its value in a default-constructed GroupOptions.
            o.*Member = O{}.*Member;
            return true;
        }
        const auto normal = Normal(text);
        if (!normal || !Accepts(*normal)) return false;
        o.*Member = *normal;
        return true;
    }
    static std::string Text(const O& o) { return o.*Member; }
};

// Normaliser for members kept exactly as typed.
std::optional<std::string> AsIs(std::string_view text) { return std::string(text); }

// A whole number from Min to Max in an integer member; empty (or the text "default") for the
// member's default.
template <auto Member, long Min, long Max>
struct DefaultedWholeCodec : WholeCodec<Member, Min, Max> {
    static bool Parse(O& o, std::string_view text) {
        // Only "default" or empty text resets the member; any other text goes through WholeCodec's
        // parse within Min to Max.
        if (text.empty() || LowerAscii(text) == "default") {
            o.*Member = O{}.*Member;
            return true;
        }
        return WholeCodec<Member, Min, Max>::Parse(o, text);
    }
};
// baseUrl's checks all lie in BaseAddress, so its accept step takes anything.
bool Anything(std::string_view) { return true; }

// One row per option, in the fixed order of the keys. The first six have no flag of their own
// here (group add has --companions; the preset chooses the others).
constexpr std::array<GroupOptionRow, kGroupOptionCount> kRows{{
    {"companions", "", "", "", "", "", "optionCompanionsForm",
     "use names from webmanifest, htmlHead, iosContents, androidAdaptive, browserconfig, separated by commas",
     CodecOf<CompanionsCodec>()},
    {"svgCopy", "", "", "", "", "", "optionSvgCopyForm", "use a relative path ending in .svg, e.g. favicon.svg",
     CodecOf<CheckedTextCodec<&O::svgCopy, &IsSvgPath, &AsIs>>()},
    {"adaptiveBackground", "", "", "", "", "", "optionColourForm", "use #RRGGBB in hexadecimal digits",
     CodecOf<OpaqueColourCodec<&O::adaptiveBackground>>()},
    {"smallThreshold", "", "", "", "", "", "optionSmallThresholdForm", "use a side from 0 to 4096 pixels",
     CodecOf<DefaultedWholeCodec<&O::smallThreshold, 0, kMaxSmallThreshold>>()},
    {"complete", "", "", "", "", "", "optionBooleanForm", "use true or false", CodecOf<BooleanCodec<&O::complete>>()},
    {"comment", "", "", "", "", "", "optionCommentForm", "use at most 4000 bytes of text",
     CodecOf<TextCodec<&O::comment, kMaxCommentLength, true>>()},
    {"appName", "--app-name", "TEXT", "The app's name in the web manifest and the HTML head (default: the group's name, "
     "or the source's file name for --set and --preset)",
     "optionAppName", "", "optionTextForm", "use one line of at most 200 bytes",
     CodecOf<TextCodec<&O::appName, 200>>()},
    {"shortName", "--short-name", "TEXT", "The app's short name under its icon (about 12 characters)",
     "optionShortName", "", "optionTextForm", "use one line of at most 200 bytes",
     CodecOf<TextCodec<&O::shortName, 200>>()},
    {"appDescription", "--description", "TEXT", "What the app does, in the web manifest",
     "optionAppDescription", "", "optionTextForm", "use one line of at most 1000 bytes",
     CodecOf<TextCodec<&O::appDescription, 1000>>()},
    {"themeColor", "--theme-color", "#RRGGBB", "The app's colour: manifest theme_color, the theme-color meta, the tile colour",
     "optionThemeColor", "#RRGGBB", "optionOpaqueColourForm", "use #RRGGBB in hexadecimal digits, e.g. #336699",
     CodecOf<OpaqueColourCodec<&O::themeColor>>()},
    {"backgroundColor", "--background-color", "#RRGGBB", "The colour shown while the installed app starts (background_color)",
     "optionBackgroundColor", "#RRGGBB", "optionOpaqueColourForm", "use #RRGGBB in hexadecimal digits, e.g. #FFFFFF",
     CodecOf<OpaqueColourCodec<&O::backgroundColor>>()},
    {"startUrl", "--start-url", "URL", "The page the installed app opens (default /)",
     "optionStartUrl", "/", "optionAddressForm", "use an address without spaces or quotes, e.g. / or /app/",
     CodecOf<CheckedTextCodec<&O::startUrl, &IsAddress, &AsIs>>()},
    {"display", "--display", "MODE", "How the installed app opens: standalone (default), fullscreen, minimal-ui, browser",
     "optionDisplay", "", "optionDisplayForm", "use standalone, fullscreen, minimal-ui or browser",
     CodecOf<ChoiceCodec<&O::display, kDisplayNames>>()},
    {"baseUrl", "--base-url", "URL",
     "Where the files are served from: every address in the manifest and the HTML head starts with it "
     "(default /; ./ for addresses relative to the page, as before; or https://host/path/)",
     "optionBaseUrl", "/", "optionBaseUrlForm", "use ./, a path from the site's root such as / or /app/, or an http(s) address",
     CodecOf<CheckedTextCodec<&O::baseUrl, &Anything, &BaseAddress>>()},
    {"appId", "--app-id", "ID", "The app's reverse-DNS identifier (org.example.App): names the Linux icons (default: the group's name)",
     "optionAppId", "org.example.App", "optionAppIdForm", "use a reverse-DNS identifier such as org.example.App",
     CodecOf<CheckedTextCodec<&O::appId, &IsAppId, &AsIs>>()},
}};

// Built at compile time, so GroupOptionKeys and ReadGroupOptions see the keys in row order.
constexpr std::array<std::string_view, kRows.size()> KeysOf() {
    std::array<std::string_view, kRows.size()> keys{};
    for (std::size_t i = 0; i < kRows.size(); ++i) keys[i] = kRows[i].key;
    return keys;
}
constexpr auto kKeys = KeysOf();

// Empty flags are not compared, since six rows have none.
constexpr bool KeysAndFlagsAreUnique() {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        for (std::size_t j = i + 1; j < kRows.size(); ++j)
            if (kRows[i].key == kRows[j].key || (!kRows[i].flag.empty() && kRows[i].flag == kRows[j].flag)) return false;
    return true;
}
static_assert(KeysAndFlagsAreUnique(), "one row per option: no key or flag twice");

// The message names the key and the quoted text, then the row's accepted form.
OptionError Refused(const GroupOptionRow& row, std::string_view text) {
    return OptionError{std::string(row.key), std::string(row.refusalKey),
                       std::string(row.key) + ": " + QuotedValue(text) + " is not accepted; " + std::string(row.accepted)};
}

} // namespace

bool GroupOptions::Has(Companion companion) const {
    return std::find(companions.begin(), companions.end(), companion) != companions.end();
}

std::span<const GroupOptionRow> GroupOptionRows() { return kRows; }

const GroupOptionRow* FindGroupOption(std::string_view key) {
    for (const auto& row : kRows)
        if (row.key == key) return &row;
    return nullptr;
}

std::span<const std::string_view> GroupOptionKeys() { return kKeys; }

void ForEachChangedGroupOption(const GroupOptions& options,
                               const std::function<void(std::string_view key, const nlohmann::json& value)>& visit) {
    // Built once. Each option's JSON value is compared with its default, so only changed options
    // are visited.
    static const GroupOptions defaults;
    for (const auto& row : kRows)
        if (Json value = row.codec.value(options); value != row.codec.value(defaults)) visit(row.key, value);
}

// Expects a Companion below kCompanionCount, because the array holds one name per value.
std::string_view CompanionName(Companion companion) { return kCompanionNames[static_cast<std::size_t>(companion)]; }

std::optional<Companion> CompanionFromName(std::string_view name) {
    // Names match trimmed and without regard to case, so " HtmlHead " finds htmlHead.
    const std::string lower = LowerAscii(TrimSpace(name));
    for (std::size_t i = 0; i < kCompanionNames.size(); ++i)
        if (LowerAscii(kCompanionNames[i]) == lower) return static_cast<Companion>(i);
    return std::nullopt;
}

std::string_view DisplayName(Display display) { return kDisplayNames[static_cast<std::size_t>(display)]; }

bool UsesAppIdentity(const GroupOptions& options, std::span<const std::u16string> names) {
    // A web manifest or browserconfig companion always needs the identity. Otherwise the
    // placeholder in svgCopy or in any given name decides.
    if (options.Has(Companion::WebManifest) || options.Has(Companion::BrowserConfig)) return true;
    if (FromUtf8(options.svgCopy).find(kAppIdPlaceholder) != std::u16string::npos) return true;
    return std::any_of(names.begin(), names.end(),
                       [](const std::u16string& name) { return name.find(kAppIdPlaceholder) != std::u16string::npos; });
}

StoredGroupOptions ReadGroupOptions(std::string_view bytes) {
    StoredGroupOptions stored;
    // The StoredJson part is assigned from the result while the callback fills stored.values, so
    // both end up in one object.
    static_cast<StoredJson&>(stored) = ReadStoredJson(bytes, kKeys, [&stored](std::string_view key, const Json& value) {
        return FindGroupOption(key)->codec.read(stored.values, value);
    });
    return stored;
}

std::string WriteGroupOptions(const StoredGroupOptions& stored, const GroupOptions& values) {
    // With unchanged values the stored bytes come back as they were, keeping their formatting.
    if (values == stored.values) return stored.original;
    // Otherwise each option that differs from its default is set into the object WriteStoredJson
    // supplies.
    return WriteStoredJson(stored, [&values](Json& object) {
        ForEachChangedGroupOption(values, [&object](std::string_view key, const Json& value) { object[std::string(key)] = value; });
    });
}

std::optional<OptionError> SetGroupOption(GroupOptions& options, std::string_view key, std::string_view raw) {
    const GroupOptionRow* row = FindGroupOption(key);
    if (!row) {
        std::string known;
        // The refusal lists every key in table order.
        for (const auto k : kKeys) known += (known.empty() ? "" : ", ") + std::string(k);
        return OptionError{std::string(key), "optionUnknown", QuotedValue(key) + " is not a group option; the options are " + known};
    }
    // Trimmed before parsing and before quoting in the refusal, so " /app " is handled as "/app".
    const std::string_view text = TrimSpace(raw);
    if (!row->codec.parse(options, text)) return Refused(*row, text);
    return std::nullopt;
}

std::string GroupOptionText(const GroupOptions& options, std::string_view key) {
    const GroupOptionRow* row = FindGroupOption(key);
    // An unknown key gives an empty string, just like an option whose value is empty.
    return row ? row->codec.text(options) : std::string();
}

} // namespace xol
