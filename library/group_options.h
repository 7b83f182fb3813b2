// Group options: the small JSON object a group keeps in its `options` bytes. They choose the
// companion files a generation of the group writes beside its pictures (web manifest, HTML head,
// iOS Contents.json, Android adaptive icon, browserconfig.xml) and what those need, the set's
// small-source threshold and its `complete` rule (every template written); set files and presets
// carry the same keys. Same rules as the template options (library/template_options.h):
// defaults are left out, unknown keys and foreign bytes are kept as they are.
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

struct GroupOptions {
    std::vector<Companion> companions; // in enumeration order, each once
    std::string svgCopy;               // where an SVG source is copied as it is ("favicon.svg"); empty: not copied
    std::string adaptiveBackground;    // "#RRGGBB", the Android adaptive icon's colour layer; empty: white
    std::uint16_t smallThreshold = kDefaultSmallThreshold; // outputs up to this side take the small source
    bool complete = true; // every template must be written: an output that is not fails the run
    std::string comment;               // where the set's sizes and names come from (lines separated by '\n')
    bool operator==(const GroupOptions&) const = default;
    [[nodiscard]] bool IsDefault() const { return *this == GroupOptions{}; }
    [[nodiscard]] bool Has(Companion companion) const;
};

// The keys in their fixed order ("companions", "svgCopy", "adaptiveBackground", "smallThreshold",
// "complete", "comment").
[[nodiscard]] std::span<const std::string_view> GroupOptionKeys();
// A companion's name as keys and flags spell it ("webmanifest", "htmlHead", "iosContents",
// "androidAdaptive", "browserconfig"), and back (any case).
[[nodiscard]] std::string_view CompanionName(Companion companion);
[[nodiscard]] std::optional<Companion> CompanionFromName(std::string_view name);

struct StoredGroupOptions : StoredJson {
    GroupOptions values; // as read (defaults for foreign or empty bytes)
};

[[nodiscard]] StoredGroupOptions ReadGroupOptions(std::string_view bytes);
// The original bytes when the values did not change; otherwise the kept keys plus every value
// that differs from its default (empty when nothing is left).
[[nodiscard]] std::string WriteGroupOptions(const StoredGroupOptions& stored, const GroupOptions& values);

// Sets one option from its text form (set files, flags): companions as a comma-separated list
// ("none" or nothing for none), svgCopy a relative path ending in ".svg", adaptiveBackground
// "#RRGGBB", smallThreshold a side from 0 to 4096, complete true or false, comment any text. nullopt when accepted; unknown keys are refused.
[[nodiscard]] std::optional<OptionError> SetGroupOption(GroupOptions& options, std::string_view key, std::string_view text);
[[nodiscard]] std::string GroupOptionText(const GroupOptions& options, std::string_view key);

} // namespace xol
