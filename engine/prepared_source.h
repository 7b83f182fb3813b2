// PreparedSource: a source decoded once and written as many outputs, each with the outcome a
// single engine call with that source would have. Behind OpenXol / ProcessPreparedXol / CloseXol.
#pragma once

#include "engine_api/xol_engine.h"
#include "loader_state.h"
#include "reduced_copies.h"

#include <memory>
#include <optional>
#include <string>

namespace xol::engine {

class PreparedSource {
public:
    // Runs the loader chain once; null when nothing was decoded (`output` then holds the outcome a
    // single call gives). Throws only allocation failures.
    [[nodiscard]] static std::unique_ptr<PreparedSource> Open(const EngineSource& source, EngineOutput& output);

    // One output. A failure of the prepared route (an image-library exception, a rendering that
    // failed) is answered by a single call with the kept source, so failures read exactly as they
    // do there. Thread-safe.
    bool Process(EngineOutput& output);

private:
    PreparedSource(EngineSource source, DecodedSource decoded, EngineSourceKind kind, std::string pictureFault);
    [[nodiscard]] Picture PictureFor(const EngineOutput& output, LoaderState& state);
    bool SingleCall(EngineOutput& output) const;

    EngineSource source_;
    std::shared_ptr<SvgDocument> svg_;
    std::shared_ptr<const Magick::Image> picture_;
    std::optional<ReducedCopies> reduced_;
    EngineSourceKind kind_;
    std::string pictureFault_;
};

} // namespace xol::engine
