// The engine entry as plain function pointers, so a job can be driven by the real engine (the
// default everywhere) or by a test double with the same contract as ProcessXol.
#pragma once

#include "engine/engine_api/xol_engine.h"

namespace xol {

using EngineCall = bool (*)(EngineSource** source, EngineOutput** output);

inline constexpr EngineCall kDefaultEngineCall = &ProcessXol;

// A source decoded once for all the outputs of a job (OpenXol, ProcessPreparedXol, CloseXol).
struct PreparedEngine {
    EnginePreparedSource* (*open)(EngineSource** source, EngineOutput** output) = &OpenXol;
    bool (*process)(EnginePreparedSource* prepared, EngineOutput** output) = &ProcessPreparedXol;
    void (*close)(EnginePreparedSource* prepared) = &CloseXol;
};

} // namespace xol
