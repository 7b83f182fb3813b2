// Template options → the EngineOutput fields the writer reads. Shared by the generation job,
// the CLI's render command and anything else that calls the engine for a template.
#pragma once

#include "engine/engine_api/xol_engine.h"
#include "library/template_options.h"

namespace xol {

// Sets background (only when the option has one), ICO sizes, PNG frames, padding, resample,
// interlace, opaque and upscale; every default leaves the record as it was.
void ApplyTemplateOptions(const TemplateOptions& options, EngineOutput& output);

} // namespace xol
