// Fuzz target: the engine's icon file path (the directory of frames, every frame's declared size
// checked, the frame choice). The first four bytes are forced to an icon directory header and the
// frame count to at least one, so every input takes that path.
#include "fuzz/engine_call.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xol::fuzz::QuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes[0] = 0, bytes[1] = 0, bytes[2] = 1, bytes[3] = 0;
    if (bytes[4] == 0 && bytes[5] == 0) bytes[4] = 1;
    xol::fuzz::DecodeInMemory(std::move(bytes));
    return 0;
}
