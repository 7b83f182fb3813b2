// The tones a writer can give a fitted picture: the grey version of a colour picture (an iOS tinted
// icon made from the main source) and the monochrome shape of it (an Android themed-icon layer:
// white, with the source's own transparency as its shape, or, for an opaque source, its distance
// from the colour of its corners).
#pragma once

#include "engine_api/xol_engine.h"

#include <Magick++.h>

namespace xol::engine {

// Applies output.tone (EngineTone) to the picture; None leaves it as it is.
void ApplyTone(Magick::Image& picture, std::uint8_t tone);

} // namespace xol::engine
