/*
 * Checks a written output against its template's upscale, alpha and maxBytes rules and words each
 * break. BrokenRules compares a measured OutputMeasure with the options and returns RuleBreak
 * values. RulesReadTheFile tells a caller whether the file must be read to measure anything, and
 * RuleBreakText and SizeText word the results.
 */
#include "generation/output_rules.h"

namespace xol {

std::string SizeText(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + "\u00D7" + std::to_string(height);
}

// Only a Forbid alpha rule and a positive byte limit count here; Opaque and upscale do not.
bool RulesReadTheFile(const TemplateOptions& options) { return options.alpha == AlphaRule::Forbid || options.maxBytes > 0; }

std::vector<RuleBreak> BrokenRules(const TemplateOptions& options, const OutputMeasure& measure) {
    std::vector<RuleBreak> broken;
    // Upscale breaks only when it is not Allow and the engine flagged the source as too small.
    // Only Refuse fails; other settings stay warnings.
    if (options.upscale != Upscale::Allow && measure.sourceTooSmall) {
        broken.push_back({"upscale", std::string(UpscaleName(options.upscale)), SizeText(measure.sourceWidth, measure.sourceHeight),
                          SizeText(measure.targetWidth, measure.targetHeight), "sourceTooSmall",
                          options.upscale == Upscale::Refuse});
    }
    // An alpha value that was not measured (nullopt) counts as false, so it breaks nothing.
    if (options.alpha == AlphaRule::Forbid && measure.alphaChannel.value_or(false))
        broken.push_back({"alpha", "forbid", "an alpha channel", "no alpha channel", "alphaChannelForbidden", true});
    if (options.alpha == AlphaRule::Opaque && measure.translucent.value_or(false))
        broken.push_back({"alpha", "opaque", "pixels that are not opaque", "every pixel opaque", "pixelsNotOpaque", true});
    // A maxBytes of 0 means no limit. Example: 1203456 measured against a limit of 1048576 is a
    // break that fails.
    if (options.maxBytes > 0 && measure.bytes && *measure.bytes > options.maxBytes) {
        broken.push_back({"maxBytes", std::to_string(options.maxBytes), std::to_string(*measure.bytes) + " bytes",
                          std::to_string(options.maxBytes) + " bytes", "fileTooLarge", true});
    }
    return broken;
}

std::string RuleBreakText(const RuleBreak& broken) {
    // Example: "maxBytes (1048576): 1203456 bytes, more than the limit of 1048576 bytes". The last
    // form is used for both alpha rules.
    std::string text = broken.rule + " (" + broken.setting + "): ";
    if (broken.rule == "upscale")
        return text + "the source is " + broken.measured + ", smaller than the " + broken.limit + " output";
    if (broken.rule == "maxBytes") return text + broken.measured + ", more than the limit of " + broken.limit;
    return text + "the file has " + broken.measured + " (wanted: " + broken.limit + ")";
}

} // namespace xol
