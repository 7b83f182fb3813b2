/*
 * Copies a template's options into an engine output record field by field, translating each
 * library enum to the engine's numeric code.
 */
#include "generation/engine_options.h"

namespace xol {

void ApplyTemplateOptions(const TemplateOptions& options, EngineOutput& output) {
    // An empty background leaves whatever colour the record already holds; any other text goes
    // through BackgroundArgb.
    if (!options.background.empty()) output.background = BackgroundArgb(options.background);
    // The ICO sizes are replaced, not appended, so an empty option list clears sizes set earlier
    // on the record.
    output.icoSizes.assign(options.icoSizes.begin(), options.icoSizes.end());
    output.icoPngFrom = options.icoPngFrom;
    output.padding = static_cast<float>(options.padding);
    // Resample is reset to the engine default first, so an absent option never keeps a value from
    // an earlier call on the same record.
    output.resample = static_cast<std::uint8_t>(EngineResample::Default);
    if (options.resample) {
        switch (*options.resample) {
        case Resample::Lanczos: output.resample = static_cast<std::uint8_t>(EngineResample::Lanczos); break;
        case Resample::Mitchell: output.resample = static_cast<std::uint8_t>(EngineResample::Mitchell); break;
        case Resample::Nearest: output.resample = static_cast<std::uint8_t>(EngineResample::Nearest); break;
        }
    }
    output.interlace = options.interlace;
    output.opaque = options.opaque;
    // Upscale and mask are translated case by case; a value that no case names leaves the record's
    // field unchanged.
    switch (options.upscale) {
    case Upscale::Allow: output.upscale = static_cast<std::uint8_t>(EngineUpscale::Allow); break;
    case Upscale::Warn: output.upscale = static_cast<std::uint8_t>(EngineUpscale::Warn); break;
    case Upscale::Refuse: output.upscale = static_cast<std::uint8_t>(EngineUpscale::Refuse); break;
    }
    output.safeZone = static_cast<float>(options.safeZone);
    switch (options.mask) {
    case Mask::None: output.mask = static_cast<std::uint8_t>(EngineMask::None); break;
    case Mask::Circle: output.mask = static_cast<std::uint8_t>(EngineMask::Circle); break;
    }
    output.keepAlpha = options.keepAlpha;
}

} // namespace xol
