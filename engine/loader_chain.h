// The fixed loader order of the engine: SVG document, FLAC cover, raster, file-type icon, then the
// icon resources of a program. Shared by single calls and by prepared sources.
#pragma once

#include "engine_api/xol_engine.h"
#include "loader_state.h"

#include <string>

namespace xol::engine {

// Whether a loader decoded the source (the source size is recorded).
[[nodiscard]] inline bool Decoded(const EngineOutput& output) { return output.sourceWidth > 0 && output.sourceHeight > 0; }

// Resets the result fields, so they describe one call only, also when the caller reuses its record.
void ClearResults(EngineOutput& output);

// The image library's text of a failure, without the program name it puts in front.
[[nodiscard]] std::string FailureText(const std::exception& failure);

struct ChainOutcome {
    bool decoded = false;
    // The text of a source that a decoder recognised as its kind and refused (damaged, truncated,
    // beyond the source limits); empty when no decoder claimed it.
    std::string pictureFault;
};

// Decodes `source` with each loader in turn until one succeeds and writes `output` from it, or,
// with `capture`, keeps what was decoded there instead of writing. With status 2 the message is
// never empty; a file-type icon shown for a damaged picture carries why in the message. Throws
// only what the caller must turn into a failed call (allocation failures).
[[nodiscard]] ChainOutcome RunLoaderChain(const EngineSource& source, EngineOutput& output, DecodedSource* capture);

// Status 0 from a file-type icon carries why the picture itself could not be used.
void ExplainFileTypeIcon(EngineOutput& output, const std::string& pictureFault);

} // namespace xol::engine
