/*
 * Builds ICO files from Magick++ frames. PngEntry and BitmapEntry each encode one frame into an
 * IcoEntry, and AssembleIco writes the little-endian header, one sixteen-byte directory entry per
 * frame, then all frame data back to back. BitmapEntry has the library write a whole one-frame
 * icon and lifts the bitmap out of it through that icon's own directory entry.
 */
#include "ico_file.h"

#include "png_strategies.h"

#include <stdexcept>

namespace xol::engine {
namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

// Little-endian: the loop starts at the highest byte, at + 3, so bytes 01 00 00 00 read as 1.
std::uint32_t Read32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t Read16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::string Bytes(const Magick::Blob& blob) { return std::string(static_cast<const char*>(blob.data()), blob.length()); }

} // namespace

IcoEntry PngEntry(Magick::Image frame) {
    const bool alpha = frame.matte();
    frame.magick(alpha ? "PNG32" : "PNG24");
    frame.interlaceType(Magick::NoInterlace);
    frame.compressType(Magick::UndefinedCompression); // a JPEG source carries its own
    frame.quality(95); // zlib level 9 with the adaptive filter: the smallest of the library's choices
    Magick::Blob blob;
    frame.write(&blob);
    IcoEntry entry;
    entry.width = static_cast<std::uint32_t>(frame.columns());
    entry.height = static_cast<std::uint32_t>(frame.rows());
    entry.data = SmallestPng(frame, Bytes(blob));
    return entry;
}

IcoEntry BitmapEntry(Magick::Image frame) {
    frame.magick("ICO");
    frame.compressType(Magick::NoCompression); // the library would store a 256 frame as PNG
    Magick::Blob blob;
    frame.write(&blob);
    const std::string icon = Bytes(blob);
    // The one-frame icon must hold its header, one directory entry and a count of one at byte 4;
    // that entry gives planes at +4, bit count at +6, data size at +8 and data offset at +12.
    if (icon.size() < kHeaderSize + kEntrySize || Read16(icon, 4) != 1) throw std::runtime_error("unreadable icon frame");
    const std::uint32_t size = Read32(icon, kHeaderSize + 8);
    const std::uint32_t offset = Read32(icon, kHeaderSize + 12);
    // Ordered so nothing overflows: offset 100 with size 50 passes only when the icon has at least
    // 150 bytes.
    if (offset > icon.size() || size > icon.size() - offset) throw std::runtime_error("unreadable icon frame");
    IcoEntry entry;
    entry.width = static_cast<std::uint32_t>(frame.columns());
    entry.height = static_cast<std::uint32_t>(frame.rows());
    entry.planes = Read16(icon, kHeaderSize + 4);
    entry.bitCount = Read16(icon, kHeaderSize + 6);
    entry.data = icon.substr(offset, size);
    return entry;
}

std::string AssembleIco(const std::vector<IcoEntry>& entries) {
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    // The first frame's data starts after the header and every directory entry: three frames begin
    // at 6 + 3 * 16 = 54, and each later offset adds the previous frame's size.
    std::uint32_t offset = static_cast<std::uint32_t>(kHeaderSize + kEntrySize * entries.size());
    for (const IcoEntry& entry : entries) {
        // The entry has one byte per side, so 256 or more is stored as 0.
        out += static_cast<char>(entry.width >= 256 ? 0 : entry.width);
        out += static_cast<char>(entry.height >= 256 ? 0 : entry.height);
        out += '\0'; // no palette
        out += '\0';
        Put16(out, entry.planes);
        Put16(out, entry.bitCount);
        Put32(out, static_cast<std::uint32_t>(entry.data.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(entry.data.size());
    }
    for (const IcoEntry& entry : entries) out += entry.data;
    return out;
}

} // namespace xol::engine
