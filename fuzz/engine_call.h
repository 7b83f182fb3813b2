// The one decode of the engine fuzz targets: an in-memory source through the decoder's own
// request handling, in-process (so the fuzzer sees the loaders), asked for a 32 × 32 rendering.
#pragma once

#include "engine/decode_service.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace xol::fuzz {

inline void DecodeInMemory(std::string bytes) {
    static xol::engine::DecodeService service;
    xol::engine::decoder::Request request;
    request.operation = xol::engine::decoder::Operation::Decode;
    request.renderVector = true;
    request.fit = {2, 32, 32};
    const auto result = service.Handle(request, std::move(bytes), {});
    const auto& reply = result.reply;
    // The decoder's promises: a failure always says why, a decode always has a size, and pixels
    // come exactly when the reply describes them.
    if (reply.status == 2 && reply.message.empty()) std::abort();
    if (reply.decoded && reply.status == 0 && (reply.sourceWidth == 0 || reply.sourceHeight == 0)) std::abort();
    if ((reply.pixels.channels != 0) != static_cast<bool>(result.pixels)) std::abort();
}

// Single-threaded image library: one core each for the fuzzer and whoever else builds.
inline void QuietEngine() {
    setenv("MAGICK_THREAD_LIMIT", "1", 0);
    setenv("OMP_NUM_THREADS", "1", 0);
}

} // namespace xol::fuzz
