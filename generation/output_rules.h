// The rules a template sets for its written file (template options upscale, alpha, maxBytes) and
// what breaks them, with the measured value: a generation checks each output it wrote, `verify`
// each file of an existing folder. A broken rule that `fails` ends the run with 1 (refuse,
// forbid, opaque, maxBytes); the others are warnings. Plain values; nothing is shown here.
#pragma once

#include "generation/picture_facts.h"
#include "library/template_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xol {

struct RuleBreak {
    std::string rule;       // "upscale", "alpha", "maxBytes"
    std::string setting;    // the template's value: "warn", "forbid", "1048576"
    std::string measured;   // "64×64", "an alpha channel", "1203456 bytes"
    std::string limit;      // "1024×1024", "no alpha channel", "1048576 bytes"
    std::string messageKey; // what a front end shows: "sourceTooSmall", "alphaChannelForbidden", …
    bool fails = false;
    bool operator==(const RuleBreak&) const = default;
};

// What is known of one written output.
struct OutputMeasure {
    bool sourceTooSmall = false;            // the engine enlarged (or refused to enlarge) the source
    std::uint16_t sourceWidth = 0, sourceHeight = 0;
    std::uint16_t targetWidth = 0, targetHeight = 0;
    std::optional<bool> alphaChannel;       // from the file's header
    std::optional<bool> translucent;        // from its pixels
    std::optional<std::uint64_t> bytes;     // the file's size
};

// The rules of `options` that `measure` breaks, in option order (a value that was not measured breaks nothing).
[[nodiscard]] std::vector<RuleBreak> BrokenRules(const TemplateOptions& options, const OutputMeasure& measure);

// Whether the options set a rule that needs the written file read (alpha, maxBytes).
[[nodiscard]] bool RulesReadTheFile(const TemplateOptions& options);

// "upscale (warn): the source is 64×64, smaller than the 1024×1024 output" for terminals and logs.
[[nodiscard]] std::string RuleBreakText(const RuleBreak& broken);

// "64×64" (the × as U+00D7).
[[nodiscard]] std::string SizeText(std::uint32_t width, std::uint32_t height);

} // namespace xol
