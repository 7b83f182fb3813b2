// Source loader: FLAC cover art read through TagLib. Decodes the source into a picture and hands it to the writer; returns
// without effect when the source is not of its kind. Failures are thrown to ProcessXol.
#pragma once

#include "engine_api/xol_engine.h"
#include "loader_state.h"

namespace xol::engine {

void LoadFlacCover(LoaderState& state, const EngineSource& source, EngineOutput& output);

} // namespace xol::engine
