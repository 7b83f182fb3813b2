// The result fields of one engine call, as the engine and its decoder both fill them: what counts
// as decoded, a record reused by its caller reset to describe one call only, the image library's
// failure text, and why a file-type icon stood in for a picture.
#pragma once

#include "engine_api/xol_engine.h"

#include <exception>
#include <string>

namespace xol::engine {

// Whether a loader decoded the source (the source size is recorded).
[[nodiscard]] inline bool Decoded(const EngineOutput& output) { return output.sourceWidth > 0 && output.sourceHeight > 0; }

// Resets the result fields, so they describe one call only, also when the caller reuses its record.
void ClearResults(EngineOutput& output);

// The image library's text of a failure, without the program name it puts in front.
[[nodiscard]] std::string FailureText(const std::exception& failure);

// Status 0 from a file-type icon carries why the picture itself could not be used.
void ExplainFileTypeIcon(EngineOutput& output, const std::string& pictureFault);

} // namespace xol::engine
