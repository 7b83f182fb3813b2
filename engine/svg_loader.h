// Source loader: SVG documents, parsed and rendered by librsvg onto a cairo surface. Decodes the source into a picture and hands it to the writer; returns
// without effect when the source is not of its kind. Failures are thrown to ProcessXol.
#pragma once

#include "engine_api/xol_engine.h"
#include "loader_state.h"

namespace xol::engine {

void LoadSvgDocument(LoaderState& state, const EngineSource& source, EngineOutput& output);

} // namespace xol::engine
