// The module resource step: the icon and bitmap resources of a program or library file, of which
// the best candidate is handed to the writer. Runs last, only for a source with a path.
#pragma once

#include "engine_api/xol_engine.h"
#include "loader_state.h"

#include <string>

namespace xol::engine {

// Puts a fresh picture into state.picture, fills it with the best resource found in the file at
// path (UTF-8) and always hands state.picture to the writer, so a file that is not a module ends
// with "anErrorOccurred".
void RunModuleResourceStep(LoaderState& state, const std::string& path, EngineOutput& output);

} // namespace xol::engine
