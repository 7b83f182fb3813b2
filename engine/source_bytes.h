// The in-memory source of an EngineSource: the first dataSize raw bytes of data, or the bytes
// its Base64 text decodes to. dataSize 0 means there is no in-memory source, also in Base64 mode.
#pragma once

#include "engine_api/xol_engine.h"

#include <optional>
#include <string>

namespace xol::engine {

[[nodiscard]] std::optional<std::string> InMemorySourceBytes(const EngineSource& source);

} // namespace xol::engine
