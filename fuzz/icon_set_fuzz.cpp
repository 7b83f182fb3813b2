// Fuzz target: the set-file parser (JSON text in, checked entries out).
// Every accepted entry must satisfy what the parser promises: a known format and a non-empty name.
#include "library/icon_set.h"
#include "library/image_format.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto set = xol::ParseIconSet(text, "fuzz");
    if (!set.error.empty() && !set.entries.empty()) std::abort();
    for (const auto& entry : set.entries)
        if (entry.name.empty() || !xol::IsKnownFormat(entry.imageFormat)) std::abort();
    return 0;
}
