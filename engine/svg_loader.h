// Source loader: SVG documents, parsed and rendered by librsvg onto a cairo surface. Decodes the source into a picture and hands it to the writer; returns
// without effect when the source is not of its kind. Failures are thrown to ProcessXol.
#pragma once

#include "engine_api/xol_engine.h"
#include "icon_conversion.h"
#include "loader_state.h"

#include <optional>
#include <string>

namespace xol::engine {

void LoadSvgDocument(LoaderState& state, const EngineSource& source, EngineOutput& output);

// Renders an SVG file centred in a transparent side × side square (aspect kept), straight alpha.
[[nodiscard]] std::optional<IconPixels> RenderSvgFile(const std::string& path, std::uint32_t side);

} // namespace xol::engine
