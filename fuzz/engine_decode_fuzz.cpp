// Fuzz target: the engine's decode of an in-memory source (every loader that takes bytes, within
// the source bounds), written as a 32 × 32 PNG in memory.
#include "fuzz/engine_call.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xol::fuzz::QuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    xol::fuzz::DecodeInMemory(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
