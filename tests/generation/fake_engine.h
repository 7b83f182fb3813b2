// A stand-in for ProcessXol with the same contract, for tests of the job's own logic: it writes
// no file, "decodes" any source path that exists (or in-memory data), fails the rest with the
// engine's messages, and records every request it saw. An output path containing "unwritable"
// gets its fitted size but status 2, as a write failure of the real writer does.
#pragma once

#include "engine/engine_api/xol_engine.h"

#include <mutex>
#include <vector>

namespace gentest {

struct FakeEngine {
    static bool Call(EngineSource** source, EngineOutput** output);
    static void Reset();
    static std::vector<EngineOutput> Requests(); // the output records as received
    static std::vector<EngineSource> Sources();
    static int CallsWithoutFolder(); // calls whose output folder did not exist yet
};

} // namespace gentest
