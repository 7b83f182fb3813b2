// The engine entry as a plain function pointer, so a job can be driven by the real engine
// (the default everywhere) or by a test double with the same contract as ProcessXol.
#pragma once

#include "engine/engine_api/xol_engine.h"

namespace xol {

using EngineCall = bool (*)(EngineSource** source, EngineOutput** output);

inline constexpr EngineCall kDefaultEngineCall = &ProcessXol;

} // namespace xol
