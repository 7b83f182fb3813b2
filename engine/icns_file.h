// ICNS output: the Apple icon file, a big-endian container of typed elements, here only the
// PNG-compressed ones. The element table says which type holds which pixel side; the writer
// encodes each side once and AssembleIcns lays the elements out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xol::engine {

struct IcnsElementType {
    std::string_view type; // four-character element type
    std::uint16_t side;    // pixels of its square picture
};

// The PNG element types, smallest side first. Several types share a side: a picture at twice the
// scale of a smaller point size (16 pt @2x is 32 px) has its own type beside the plain 32 pt one.
// The 64-pixel type of the 10.7 generation is left out: 32 pt @2x covers that side.
inline constexpr std::array<IcnsElementType, 10> kIcnsElements{{
    {"icp4", 16},  // 16 pt
    {"icp5", 32},  // 32 pt
    {"ic11", 32},  // 16 pt @2x
    {"ic12", 64},  // 32 pt @2x
    {"ic07", 128}, // 128 pt
    {"ic08", 256}, // 256 pt
    {"ic13", 256}, // 128 pt @2x
    {"ic09", 512}, // 512 pt
    {"ic14", 512}, // 256 pt @2x
    {"ic10", 1024}, // 512 pt @2x
}};
inline constexpr std::uint16_t kIcnsLargestSide = 1024;

struct IcnsElement {
    std::string_view type; // one of kIcnsElements
    std::string png;       // the encoded PNG file
};

// Header ("icns" and the whole length) followed by every element (type, length including its
// eight header bytes, data) in the given order. Throws std::length_error past 4 GiB.
[[nodiscard]] std::string AssembleIcns(const std::vector<IcnsElement>& elements);

} // namespace xol::engine
