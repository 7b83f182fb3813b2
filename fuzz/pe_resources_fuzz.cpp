// Fuzz target: the PE resource reader and the DIB icon decoder behind it. Malformed files must end
// in MalformedPe; every icon resource found is decoded as the module resource step does.
#include "engine/dib_icon.h"
#include "engine/pe_resources.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (!xol::engine::LooksLikePe(file)) {
        (void)xol::engine::DecodeDibIcon(file); // the icon decoder alone, on any bytes
        return 0;
    }
    try {
        for (const auto& resource : xol::engine::ReadPeResources(file)) {
            if (resource.data.data() < file.data() || resource.data.data() + resource.data.size() > file.data() + file.size())
                std::abort(); // a resource must lie inside the file
            if (resource.type == xol::engine::kResourceIcon) {
                if (const auto pixels = xol::engine::DecodeDibIcon(resource.data);
                    pixels && pixels->rgba.size() != std::size_t{pixels->width} * pixels->height * 4)
                    std::abort();
            }
        }
    } catch (const xol::engine::MalformedPe&) {
    }
    return 0;
}
