// Fuzz target: the compressed blob codec. Inflate under a small limit must stop cleanly, and
// whatever inflates must deflate and inflate back to the same bytes; the one-string unwrap too.
#include "library/codec.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kLimit = 1u << 20;
    const auto inflated = xol::Inflate(bytes, kLimit);
    if (inflated.ok()) {
        if (inflated.bytes.size() > kLimit) std::abort();
        const auto again = xol::Deflate(inflated.bytes);
        if (!again.ok()) std::abort();
        const auto back = xol::Inflate(again.bytes, kLimit);
        if (!back.ok() || back.bytes != inflated.bytes) std::abort();
        (void)xol::UnwrapString(inflated.bytes);
    }
    (void)xol::decompress(bytes, kLimit);
    (void)xol::UnwrapString(bytes);
    return 0;
}
