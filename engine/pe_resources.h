// Reader of the resource directory of PE files (.exe, .dll, .ocx, .cpl, .scr): the icon
// (RT_ICON) and bitmap (RT_BITMAP) resources, straight from the file bytes, nothing executed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace xol::engine {

inline constexpr std::uint32_t kResourceBitmap = 2;
inline constexpr std::uint32_t kResourceIcon = 3;

struct PeResource {
    std::uint32_t type = 0;
    std::string_view data; // points into the file bytes given to ReadPeResources
};

struct MalformedPe : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when the bytes start like a PE image ("MZ" header pointing at a "PE\0\0" signature).
[[nodiscard]] bool LooksLikePe(std::string_view file) noexcept;

// Icon resources in directory order (first language of each name), then bitmap resources.
// Throws MalformedPe for offsets outside the file, directory loops and absurd counts.
[[nodiscard]] std::vector<PeResource> ReadPeResources(std::string_view file);

} // namespace xol::engine
