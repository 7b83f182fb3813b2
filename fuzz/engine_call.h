// The one engine call of the engine fuzz targets: an in-memory source, a small PNG in memory out.
#pragma once

#include "engine_api/xol_engine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace xol::fuzz {

inline void DecodeInMemory(std::string bytes) {
    EngineSource source;
    source.dataSize = static_cast<std::uint32_t>(bytes.size());
    source.data = std::move(bytes);
    EngineOutput output;
    output.toMemory = true;
    output.format = static_cast<std::uint8_t>(EngineFormat::PNG);
    output.fitMode = 2;
    output.targetWidth = output.targetHeight = 32;
    EngineSource* sourceArg = &source;
    EngineOutput* outputArg = &output;
    const bool decoded = ProcessXol(&sourceArg, &outputArg);
    // The engine's promises: a failure always says why, a decode always has a size.
    if (output.status == 2 && output.message.empty()) std::abort();
    if (decoded && (output.sourceWidth == 0 || output.sourceHeight == 0)) std::abort();
}

// Single-threaded image library: one core each for the fuzzer and whoever else builds.
inline void QuietEngine() {
    setenv("MAGICK_THREAD_LIMIT", "1", 0);
    setenv("OMP_NUM_THREADS", "1", 0);
}

} // namespace xol::fuzz
