/*
 * Ends a raster loader: keeps a non-empty picture as the decoded source and records its size.
 */
#include "loader_state.h"

namespace xol::engine {

void HandOver(LoaderState& state, Picture picture, EngineOutput& output) {
    // The argument already owns the picture, so clearing state.picture here loses nothing.
    state.Reset();
    if (!picture || picture->columns() == 0 || picture->rows() == 0) {
        output.status = 2;
        output.message = u"anErrorOccurred";
        return;
    }
    output.sourceWidth = static_cast<std::uint16_t>(picture->columns());
    output.sourceHeight = static_cast<std::uint16_t>(picture->rows());
    output.status = 0;
    state.decoded.picture = std::move(picture);
}

} // namespace xol::engine
