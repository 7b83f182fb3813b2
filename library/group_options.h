// Group options: the small JSON object a group keeps in its `options` bytes. They choose the
// companion files a generation of the group writes beside its pictures (web manifest, HTML head,
// iOS Contents.json, Android adaptive icon, browserconfig.xml), what those need, and the app's
// identity they carry (name, colours, addresses, identifier), the set's small-source threshold
// and its `complete` rule (every template written); set files and presets carry the same keys. One row per option (GroupOptionRows), as for the template options
// (library/template_options.h): defaults are left out, unknown keys and foreign bytes are kept.
#pragma once

#include "library/source_slot.h"
#include "library/template_options.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

// The text files that refer to what a generation has just written.
enum class Companion : std::uint8_t { WebManifest, HtmlHead, IosContents, AndroidAdaptive, BrowserConfig };
inline constexpr std::size_t kCompanionCount = 5;

// How an installed web app opens (the manifest's "display").
enum class Display : std::uint8_t { Fullscreen, Standalone, MinimalUi, Browser };

// Template names and the SVG copy's path may hold this; a generation puts the app's identifier
// in its place ("hicolor/48x48/apps/{appId}.png").
inline constexpr std::u16string_view kAppIdPlaceholder = u"{appId}";

struct GroupOptions {
    std::vector<Companion> companions; // in enumeration order, each once
    std::string svgCopy;               // where an SVG source is copied ("favicon.svg"); empty: not copied
    std::string adaptiveBackground;    // "#RRGGBB", the Android adaptive icon's colour layer; empty: white
    std::uint16_t smallThreshold = kDefaultSmallThreshold; // outputs up to this side take the small source
    bool complete = true; // every template must be written: an output that is not fails the run
    std::string comment;               // where the set's sizes and names come from (lines separated by '\n')
    // The app's identity, written into the manifest, the HTML head and browserconfig.xml.
    std::string appName;         // empty: the group's name (a set file's run: the source's file name)
    std::string shortName;       // empty: none
    std::string appDescription;  // empty: none
    std::string themeColor;      // "#RRGGBB"; empty: none
    std::string backgroundColor; // "#RRGGBB"; empty: none
    std::string startUrl;        // empty: the base address
    Display display = Display::Standalone;
    std::string baseUrl = "/"; // every address of the companion files starts with it ("./": relative)
    std::string appId;         // reverse-DNS identifier ("org.example.App"); empty: the group's name cleaned
    bool operator==(const GroupOptions&) const = default;
    [[nodiscard]] bool IsDefault() const { return *this == GroupOptions{}; }
    [[nodiscard]] bool Has(Companion companion) const;
};

inline constexpr std::size_t kGroupOptionCount = 15;

struct GroupOptionRow {
    std::string_view key;       // JSON key and set-file key
    std::string_view flag;      // command-line flag ("--app-name"); empty: none
    std::string_view flagValue; // the flag's value in the help ("TEXT")
    std::string_view flagHelp;
    std::string_view labelKey;    // message key of the group editor's field; empty: no field of its own
    std::string_view placeholder; // the editor field's hint
    std::string_view refusalKey;  // message key of a refused text
    std::string_view accepted;    // the accepted forms, in English
    OptionCodec<GroupOptions> codec;
};

// The rows in their fixed order: the order of the keys in set files, of the flags and fields.
[[nodiscard]] std::span<const GroupOptionRow> GroupOptionRows();
[[nodiscard]] const GroupOptionRow* FindGroupOption(std::string_view key);
// The keys in row order ("companions", "svgCopy", "adaptiveBackground", "smallThreshold", "complete",
// "comment", "appName", …).
[[nodiscard]] std::span<const std::string_view> GroupOptionKeys();
// Every option whose value differs from its default, with that value, in row order.
void ForEachChangedGroupOption(const GroupOptions& options,
                               const std::function<void(std::string_view key, const nlohmann::json& value)>& visit);

// A companion's name as keys and flags spell it ("webmanifest", "htmlHead", "iosContents",
// "androidAdaptive", "browserconfig"), and back (any case).
[[nodiscard]] std::string_view CompanionName(Companion companion);
[[nodiscard]] std::optional<Companion> CompanionFromName(std::string_view name);
// The manifest's name of a display mode ("minimal-ui").
[[nodiscard]] std::string_view DisplayName(Display display);

// Whether a group's files carry the app's identity: it writes a manifest or browserconfig.xml,
// or names files after the app's identifier (`names`: its template names and SVG copy).
[[nodiscard]] bool UsesAppIdentity(const GroupOptions& options, std::span<const std::u16string> names = {});

struct StoredGroupOptions : StoredJson {
    GroupOptions values; // as read (defaults for foreign or empty bytes)
};

[[nodiscard]] StoredGroupOptions ReadGroupOptions(std::string_view bytes);
// The original bytes when the values did not change; otherwise the kept keys plus every value
// that differs from its default (empty when nothing is left).
[[nodiscard]] std::string WriteGroupOptions(const StoredGroupOptions& stored, const GroupOptions& values);

// Sets one option from its text form (set files, flags, editor fields): companions as a
// comma-separated list ("none" or nothing for none), svgCopy a relative path ending in ".svg",
// colours "#RRGGBB", addresses without spaces or quotes, appId reverse-DNS. nullopt when
// accepted; unknown keys are refused.
[[nodiscard]] std::optional<OptionError> SetGroupOption(GroupOptions& options, std::string_view key, std::string_view text);
[[nodiscard]] std::string GroupOptionText(const GroupOptions& options, std::string_view key);

} // namespace xol
