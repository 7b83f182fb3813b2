/*
 * Decodes an uncompressed icon bitmap held in memory into top-down RGBA rows plus an optional
 * one-bit-per-pixel mask. DecodeDibIcon reads the information header through the little-endian
 * helpers below and checks every size against the data. It then walks the colour rows from the
 * bottom up, looking colours up in the palette for depths of 8 bits or fewer. The mask is kept
 * only when the data holds all of it.
 */
#include "dib_icon.h"

#include <cstdint>

namespace xol::engine {
namespace {

// Largest accepted width; the stored height counts colour rows plus mask rows, so it may reach
// twice this.
constexpr std::int32_t kMaxSide = 1024;

// Little-endian reads; the caller keeps at+3 (or at+1) below d.size().
std::uint32_t U32(std::string_view d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) | static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24;
}
std::uint16_t U16(std::string_view d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8);
}
unsigned char At(std::string_view d, std::size_t at) { return static_cast<unsigned char>(d[at]); }

} // namespace

std::optional<IconPixels> DecodeDibIcon(std::string_view d) {
    if (d.size() < 40) return std::nullopt;
    const std::uint32_t headerSize = U32(d, 0);
    const auto width = static_cast<std::int32_t>(U32(d, 4));
    const auto doubledHeight = static_cast<std::int32_t>(U32(d, 8));
    const std::uint16_t bits = U16(d, 14);
    const std::uint32_t compression = U32(d, 16);
    // Offset 32 is the count of palette entries in use; 0 means the full table for the depth.
    const std::uint32_t used = U32(d, 32);
    if (headerSize < 40 || headerSize > d.size() || width <= 0 || width > kMaxSide || doubledHeight <= 0 ||
        doubledHeight > 2 * kMaxSide || compression != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(doubledHeight / 2);
    if (h == 0) return std::nullopt;
    // For example, 4 bits with used 0 or used 20 gives 16 entries; depths above 8 bits have no
    // palette.
    const std::size_t colours = bits <= 8 ? (used != 0 && used <= (1u << bits) ? used : (1u << bits)) : 0;
    const std::size_t palette = headerSize;
    const std::size_t pixels = palette + colours * 4;
    // Rows are padded to 4 bytes: width 10 at 24 bits gives (240+31)/32*4 = 32 bytes, and its mask
    // row (10+31)/32*4 = 4 bytes.
    const std::size_t stride = (w * bits + 31) / 32 * 4;
    const std::size_t maskStride = (w + 31) / 32 * 4;
    const std::size_t mask = pixels + stride * h;
    // Only the colour rows must be complete; a missing or short mask leaves icon.mask empty.
    if (mask > d.size()) return std::nullopt;
    const bool hasMask = mask + maskStride * h <= d.size();

    IconPixels icon;
    icon.width = static_cast<std::uint32_t>(w);
    icon.height = static_cast<std::uint32_t>(h);
    icon.rgba.resize(w * h * 4);
    if (hasMask) icon.mask.resize(w * h);
    for (std::size_t row = 0; row < h; ++row) {
        const std::size_t source = pixels + (h - 1 - row) * stride; // bottom-up
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t* out = &icon.rgba[(row * w + x) * 4];
            if (bits == 32 || bits == 24) {
                const std::size_t p = source + x * (bits / 8);
                out[0] = At(d, p + 2);
                out[1] = At(d, p + 1);
                out[2] = At(d, p);
                // The data stores BGR(A), swapped here to RGBA; 24-bit pixels get alpha 0.
                out[3] = bits == 32 ? At(d, p + 3) : 0;
            } else {
                const std::size_t bit = x * bits;
                const unsigned byte = At(d, source + bit / 8);
                // Indices are packed from the high bit: at 4 bits, x=3 is bit 12, so byte source+1
                // shifted by 8-4-4=0, its low nibble.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past the palette leaves the colour channels as resize set them.
                if (index < colours) {
                    const std::size_t entry = palette + index * 4;
                    out[0] = At(d, entry + 2);
                    out[1] = At(d, entry + 1);
                    out[2] = At(d, entry);
                }
                out[3] = 0;
            }
            if (hasMask) {
                const std::size_t maskRow = mask + (h - 1 - row) * maskStride;
                // The mask rows are bottom-up like the colour rows, one bit per pixel, high bit
                // first.
                icon.mask[row * w + x] = (At(d, maskRow + x / 8) >> (7 - x % 8)) & 1;
            }
        }
    }
    return icon;
}

} // namespace xol::engine
