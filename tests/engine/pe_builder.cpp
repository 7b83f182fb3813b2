/*
 * Builds PE files and bitmap payloads for resource tests, writing every field little-endian
 * through Put. BuildPe first computes all offsets of the resource tree: the root, type
 * directories, one-entry name directories, data entries, then 4-byte-aligned payloads. Computing
 * them up front lets entries point forward. The tree becomes the raw data of one ".rsrc" section
 * at file offset kRawPointer, mapped at kSectionRva, and PeDamage bends one kind of pointer.
 */
#include "pe_builder.h"

#include <algorithm>

namespace xol::test {
namespace {

// Writes the low `bytes` bytes of value little-endian at `at`, first zero-filling the string up to
// the end of the write.
void Put(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
    if (out.size() < at + static_cast<std::size_t>(bytes)) out.resize(at + static_cast<std::size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void Append(std::string& out, std::uint32_t value, int bytes) { Put(out, out.size(), value, bytes); }

constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kRawPointer = 0x200;

// A 40-byte BITMAPINFOHEADER with one plane, no compression and zero image size and resolution;
// `colours` is the palette entry count.
std::string InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t colours) {
    std::string h;
    Append(h, 40, 4);
    Append(h, static_cast<std::uint32_t>(width), 4);
    Append(h, static_cast<std::uint32_t>(height), 4);
    Append(h, 1, 2);
    Append(h, bits, 2);
    Append(h, 0, 4); // BI_RGB
    Append(h, 0, 4);
    Append(h, 0, 4);
    Append(h, 0, 4);
    Append(h, colours, 4);
    Append(h, 0, 4);
    return h;
}

} // namespace

std::string DibIconResource(std::uint32_t side, std::uint16_t bits) {
    // Paletted depths get a full palette, e.g. 4 bits gives 16 entries; deeper pixels have none.
    const std::uint32_t colours = bits <= 8 ? (1u << bits) : 0;
    std::string d = InfoHeader(static_cast<std::int32_t>(side), static_cast<std::int32_t>(side * 2), bits, colours);
    for (std::uint32_t i = 0; i < colours; ++i) Append(d, i == 1 ? 0x0000FF00u : 0u, 4); // index 1 = green
    // Rows are padded to whole 32-bit words: side 16 at 4 bits is (64 + 31) / 32 * 4 = 8 bytes.
    const std::uint32_t stride = (side * bits + 31) / 32 * 4;
    for (std::uint32_t y = 0; y < side; ++y) {
        std::string row(stride, '\0');
        for (std::uint32_t x = 0; x < side; ++x) {
            // Pixels are palette index 1, or opaque green at 32 bits (bytes B, G, R, A); other
            // depths keep zeroed rows.
            if (bits == 32) {
                row[x * 4 + 1] = static_cast<char>(0xFF);
                row[x * 4 + 3] = static_cast<char>(0xFF);
            } else if (bits == 8) {
                row[x] = 1;
            } else if (bits == 4) {
                row[x / 2] = static_cast<char>(0x11);
            }
        }
        d += row;
    }
    // The 1-bit AND mask has its own word-padded stride, 4 bytes for side 16.
    const std::uint32_t maskStride = (side + 31) / 32 * 4;
    d += std::string(static_cast<std::size_t>(maskStride) * side, '\0'); // all opaque
    return d;
}

std::string BitmapResource(std::uint32_t width, std::uint32_t height, bool withFileHeader) {
    std::string d = InfoHeader(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 32, 0);
    for (std::uint32_t i = 0; i < width * height; ++i) Append(d, 0xFF0000FFu, 4); // opaque blue
    if (!withFileHeader) return d;
    std::string file = "BM";
    Append(file, static_cast<std::uint32_t>(14 + d.size()), 4);
    Append(file, 0, 4);
    // Pixels start after the 14-byte file header and 40-byte information header; there is no
    // palette.
    Append(file, 54, 4);
    return file + d;
}

std::string BuildPe(const std::vector<PeResource>& resources, PeDamage damage) {
    // Types in first-seen order, each name holding one language.
    std::vector<std::uint32_t> types;
    for (const auto& r : resources) {
        bool known = false;
        for (auto t : types) known = known || t == r.type;
        if (!known) types.push_back(r.type);
    }
    const std::uint32_t n = static_cast<std::uint32_t>(resources.size());
    // Past the root's 16-byte header and 8-byte type entries. One 100-byte icon gives type
    // directory 24, name directory 48, data entry 72, payload 88, size 188.
    std::uint32_t offset = 16 + 8 * static_cast<std::uint32_t>(types.size());
    std::vector<std::uint32_t> typeDir;
    for (auto t : types) {
        typeDir.push_back(offset);
        std::uint32_t count = 0;
        for (const auto& r : resources) count += r.type == t;
        offset += 16 + 8 * count;
    }
    std::vector<std::uint32_t> nameDir(n), dataEntry(n), blob(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        nameDir[i] = offset;
        offset += 16 + 8;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        dataEntry[i] = offset;
        offset += 16;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        blob[i] = offset;
        offset += (static_cast<std::uint32_t>(resources[i].data.size()) + 3) & ~3u;
    }
    const std::uint32_t size = offset;

    std::string tree;
    // Header of 12 zero bytes, no named entries, then `ids` numeric-id entries.
    const auto directory = [&tree](std::uint32_t at, std::uint32_t ids) {
        Put(tree, at, 0, 12);
        Put(tree, at + 12, 0, 2);
        Put(tree, at + 14, ids, 2);
    };
    directory(0, static_cast<std::uint32_t>(types.size()));
    for (std::size_t t = 0; t < types.size(); ++t) {
        Put(tree, 16 + 8 * t, types[t], 4);
        // LoopingDirectory points the first type entry back at the root, so following it never
        // reaches a leaf; the high bit marks a subdirectory.
        const std::uint32_t target = damage == PeDamage::LoopingDirectory && t == 0 ? 0u : typeDir[t];
        Put(tree, 16 + 8 * t + 4, 0x80000000u | target, 4);
        std::uint32_t count = 0;
        for (const auto& r : resources) count += r.type == types[t];
        directory(typeDir[t], count);
        std::uint32_t k = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (resources[i].type != types[t]) continue;
            // Names are the 1-based input index, unique across types.
            Put(tree, typeDir[t] + 16 + 8 * k, i + 1, 4); // name id
            Put(tree, typeDir[t] + 16 + 8 * k + 4, 0x80000000u | nameDir[i], 4);
            ++k;
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        directory(nameDir[i], 1);
        // Language 0x409; without the high bit its entry points at a data entry, a leaf.
        Put(tree, nameDir[i] + 16, 0x409, 4);
        Put(tree, nameDir[i] + 20, dataEntry[i], 4);
        // DataPastTheEnd puts every data RVA far outside the section.
        const std::uint32_t rva = damage == PeDamage::DataPastTheEnd ? 0x7FFF0000u : kSectionRva + blob[i];
        Put(tree, dataEntry[i], rva, 4);
        Put(tree, dataEntry[i] + 4, static_cast<std::uint32_t>(resources[i].data.size()), 4);
        Put(tree, dataEntry[i] + 8, 0, 8);
        // Growing to the payload offset first keeps replace's position within the string.
        tree.resize(std::max<std::size_t>(tree.size(), blob[i]));
        tree.replace(blob[i], resources[i].data.size(), resources[i].data);
    }
    // Pads the last payload to its 4-byte boundary.
    tree.resize(size, '\0');

    std::string pe;
    Put(pe, 0, 'M' | 'Z' << 8, 2);
    // The PE signature follows at 0x40, the COFF header at 0x44 and the optional header at 0x58.
    Put(pe, 0x3C, 0x40, 4);
    Put(pe, 0x40, 'P' | 'E' << 8, 4);
    Put(pe, 0x44, 0x14C, 2); // i386
    Put(pe, 0x46, 1, 2);     // one section
    Put(pe, 0x54, 0xE0, 2);  // optional header size
    Put(pe, 0x56, 0x2102, 2);
    const std::size_t optional = 0x58;
    Put(pe, optional, 0x10B, 2);
    // Sixteen data directories from offset 96; the resource entry is the third, at 96 + 16.
    Put(pe, optional + 92, 16, 4);
    Put(pe, optional + 96 + 16, kSectionRva, 4);
    Put(pe, optional + 96 + 20, size, 4);
    const std::size_t section = optional + 0xE0;
    pe.resize(section);
    pe += std::string(".rsrc\0\0\0", 8);
    Append(pe, size, 4);
    Append(pe, kSectionRva, 4);
    Append(pe, size, 4);
    Append(pe, kRawPointer, 4);
    // Zero-pads the headers so the tree starts at 0x200.
    pe.resize(kRawPointer, '\0');
    return pe + tree;
}

} // namespace xol::test
