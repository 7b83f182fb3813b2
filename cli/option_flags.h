// The template options as command-line flags (--background, --ico-sizes, --ico-png-from,
// --padding, --resample, --interlace, --opaque, --upscale, --safe-zone, --mask, --keep-alpha: the
// flag, value and help of each row of TemplateOptionRows), shared by template add/edit and render,
// and the options of a template as JSON for tree --json; the group options that have a flag
// (the app's identity: --app-name … --app-id, GroupOptionRows) for generate and group add.
#pragma once

#include "library/group_options.h"
#include "library/template_options.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace CLI { class App; }

namespace xol::cli {

// One slot per option (TemplateOptionRows() order); a flag that was not given stays empty.
struct OptionFlags {
    std::array<std::optional<std::string>, kTemplateOptionCount> values;
};

// Declares the flags; `withBackground` false leaves --background to the command itself.
void AddOptionFlags(CLI::App& command, OptionFlags& flags, bool withBackground = true);
// Applies the given flags over `options`; the refusal text (naming the accepted forms) or empty.
[[nodiscard]] std::string ApplyOptionFlags(const OptionFlags& flags, TemplateOptions& options);

// {"background": "#FFFFFF" | null, "icoSizes": [...] | null, ...}: every key, null at the
// default where the default has no value of its own.
[[nodiscard]] nlohmann::ordered_json OptionsJson(const TemplateOptions& options);

// Every group option of a group (GroupOptionRows() order), null where it has no value;
// "companions" is always a list, maybe empty.
[[nodiscard]] nlohmann::ordered_json GroupOptionsJson(const GroupOptions& options);

// One slot per group option (GroupOptionRows() order); only the rows with a flag get one.
struct GroupOptionFlags {
    std::array<std::optional<std::string>, kGroupOptionCount> values;
    [[nodiscard]] bool Any() const;
    // The flags given, for messages ("--app-name, --theme-color").
    [[nodiscard]] std::string Given() const;
};

// Declares the flags of the rows that have one, but those of `leave` (keys the command spells
// its own way).
void AddGroupOptionFlags(CLI::App& command, GroupOptionFlags& flags, std::span<const std::string_view> leave = {});
// Applies the given flags over `options`; the refusal text or empty.
[[nodiscard]] std::string ApplyGroupOptionFlags(const GroupOptionFlags& flags, GroupOptions& options);

} // namespace xol::cli
