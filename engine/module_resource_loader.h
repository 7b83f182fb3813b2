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

// True for a PE file with icon or bitmap resources, or a damaged one: for those the resource
// step, not the file type's generic icon, gives the picture (what the system shell shows for
// a program is its own icon).
[[nodiscard]] bool IsModuleWithPictures(const std::string& path);

} // namespace xol::engine
