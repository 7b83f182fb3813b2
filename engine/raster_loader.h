// Source loader: every raster format the image library decodes, with the frame choice for ICO files. Decodes the source into a picture and hands it to the writer; returns
// without effect when the source is not of its kind. Failures are thrown to ProcessXol.
#pragma once

#include "engine_api/xol_engine.h"
#include "loader_state.h"

namespace xol::engine {

void LoadRaster(LoaderState& state, const EngineSource& source, EngineOutput& output);

} // namespace xol::engine
