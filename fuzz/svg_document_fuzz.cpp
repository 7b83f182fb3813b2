// Fuzz target: SVG documents through the decoder's request handling, in-process: the checks of
// what a document embeds, librsvg's parse, and a 32 × 32 rendering. Inputs that do not start like
// markup get a minimal svg element in front, so the fuzzer spends its time inside documents
// (svg_document.dict holds the filter primitives and attributes it combines).
// librsvg stops its process on some documents; in the program that ends one decoder process
// (decoder_replay runs every such input through the real decoder).
#include "fuzz/engine_call.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    xol::fuzz::QuietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.empty() || bytes[0] != '<')
        bytes = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='32' height='32'>" +
                bytes + "</svg>";
    xol::fuzz::DecodeInMemory(std::move(bytes));
    return 0;
}
