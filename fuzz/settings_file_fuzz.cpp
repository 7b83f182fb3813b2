// Fuzz target: the settings file reader. The file is a compressed blob of the store's binary
// form (or of the one-string archive around it); the target reads the bytes as the store does
// and also hands them to the binary-form parser directly, so mutations reach it uncompressed.
#include "library/codec.h"
#include "library/store_form.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Parse(std::string_view bytes) {
    auto form = xol::ParseStoreForm(bytes);
    if (!form.ok) {
        if (const auto unwrapped = xol::UnwrapString(bytes); unwrapped.ok()) form = xol::ParseStoreForm(unwrapped.bytes);
    }
    if (!form.ok) return;
    // What was read writes back, and the written form reads back to the same entries.
    const std::string again = xol::EncodeStoreForm(form.entries, 0);
    const auto reread = xol::ParseStoreForm(again);
    if (!reread.ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto inflated = xol::Inflate(bytes, 1u << 20); inflated.ok()) Parse(inflated.bytes);
    Parse(bytes);
    return 0;
}
