// The template options as command-line flags (--background, --ico-sizes, --ico-png-from,
// --padding, --resample, --interlace, --opaque, --upscale: the flag, value and help of each row of
// TemplateOptionRows), shared by template add/edit and render, and the options of a template as
// JSON for tree --json.
#pragma once

#include "library/template_options.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>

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

} // namespace xol::cli
