// The application icon: resources/xolDudi.svg (the icon the desktop entry installs), compiled
// into the program and rendered by the engine into PNG bytes at 32 × 32, or 256 × 256 for the
// large form (the information dialog).
#pragma once

#include "generation/engine_call.h"

#include <optional>
#include <string>
#include <string_view>

namespace xol {

// The embedded icon file (SVG text); empty if the program was built without it.
[[nodiscard]] std::string_view ApplicationIconData();

// PNG bytes of the icon; nullopt when no icon is embedded, an empty string when the engine
// produced nothing.
[[nodiscard]] std::optional<std::string> ApplicationIconPng(bool large, EngineCall engine = kDefaultEngineCall);

} // namespace xol
