// The fixed loader order, run inside the decoder process: SVG document, FLAC cover, raster,
// file-type icon, then the icon resources of a program. What the loader that succeeds decoded is
// kept (a raster picture, or a vector document) for the engine to write its outputs from.
#pragma once

#include "call_outcome.h"
#include "decoder_protocol.h"
#include "engine_api/xol_engine.h"
#include "loader_state.h"

#include <functional>
#include <string>

namespace xol::engine {

struct ChainOutcome {
    bool decoded = false;
    // The text of a source that a decoder recognised as its kind and refused (damaged, truncated,
    // beyond the source limits); empty when no decoder claimed it.
    std::string pictureFault;
    DecodedSource source; // what the loader that succeeded decoded
};

struct ChainOptions {
    bool skipVector = false;                   // the document was taken but could not be rendered
    std::function<void(decoder::Stage)> mark;  // hears each loader before it runs; may be empty
    std::uint64_t memoryBudget = kDefaultMemoryBudget;
};

// Decodes `source` with each loader in turn until one succeeds. With status 2 the message is never
// empty; a file-type icon shown for a damaged picture carries why in the message. Throws only what
// the caller must turn into a failed call (allocation failures, resource limits).
[[nodiscard]] ChainOutcome RunLoaderChain(const EngineSource& source, EngineOutput& output, const ChainOptions& options);

} // namespace xol::engine
