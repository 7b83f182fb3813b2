// Minimal PE files for the module resource tests: one ".rsrc" section holding a type / name /
// language resource tree, plus the DIB icon and bitmap resource payloads to put in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xol::test {

// One resource of the built file: its type and its payload bytes.
struct PeResource {
    std::uint32_t type; // 3 icon, 2 bitmap
    std::string data;
};

enum class PeDamage { None, LoopingDirectory, DataPastTheEnd };

[[nodiscard]] std::string BuildPe(const std::vector<PeResource>& resources, PeDamage damage = PeDamage::None);
// An RT_ICON image: information header (doubled height), palette, colour rows, AND mask.
[[nodiscard]] std::string DibIconResource(std::uint32_t side, std::uint16_t bits);
// An RT_BITMAP: information header and 32-bit rows; with the 14-byte "BM" file header if asked.
[[nodiscard]] std::string BitmapResource(std::uint32_t width, std::uint32_t height, bool withFileHeader);

} // namespace xol::test
