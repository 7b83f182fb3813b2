/*
 * Lays out an ICNS file in one pass: the total length is summed first so the header can carry it,
 * then each element follows with its type and its own big-endian length.
 */
#include "icns_file.h"

#include <limits>
#include <stdexcept>

namespace xol::engine {
namespace {

constexpr std::size_t kHeaderSize = 8;

// Writes four big-endian bytes, most significant first; a value past 32 bits throws rather than
// being cut short.
void PutBig32(std::string& out, std::size_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("icon file too large");
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

std::string AssembleIcns(const std::vector<IcnsElement>& elements) {
    std::size_t total = kHeaderSize;
    for (const IcnsElement& element : elements) total += kHeaderSize + element.png.size();
    std::string out;
    out.reserve(total);
    out += "icns";
    PutBig32(out, total);
    for (const IcnsElement& element : elements) {
        if (element.type.size() != 4) throw std::invalid_argument("element type is not four characters");
        out += element.type;
        PutBig32(out, kHeaderSize + element.png.size());
        out += element.png;
    }
    return out;
}

} // namespace xol::engine
