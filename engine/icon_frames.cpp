/*
 * Reads an icon or cursor file through a byte-reading callback. ReadIconFrames takes the six-byte
 * directory, its sixteen-byte entries and then only the first 32 bytes of each frame, so Describe
 * can take size and depth from the frame's own PNG or bitmap header. ChooseIconFrame picks one
 * index from that list. SingleFrameFile wraps just that frame's bytes so the image library decodes
 * it alone.
 */
#include "icon_frames.h"

#include <algorithm>
#include <cstring>

namespace xol::engine {
namespace {

constexpr std::size_t kDirectory = 6, kEntry = 16, kFrameHead = 32;
constexpr std::string_view kPngHead("\x89PNG\r\n\x1a\n\0\0\0\r", 12); // what the icon decoder writes over a PNG frame

std::uint32_t Le32(std::string_view d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24;
}
std::uint32_t Be32(std::string_view d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3]));
}
std::uint16_t Le16(std::string_view d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8);
}

// A frame as its own header describes it; nullopt when the header cannot be read.
std::optional<IconFrameInfo> Describe(std::string_view entry, std::string_view head) {
    IconFrameInfo frame;
    frame.size = Le32(entry, 8);
    frame.offset = Le32(entry, 12);
    if (head.size() < 16) return std::nullopt;
    // A frame counts as PNG when it starts with the PNG signature or has IHDR at byte 12; width
    // and height then come big-endian from 16 and 20, and bit depth from byte 24.
    frame.png = head.substr(0, 4) == "\x89PNG" || head.substr(12, 4) == "IHDR";
    if (frame.png) {
        if (head.size() < 25) return std::nullopt;
        frame.width = Be32(head, 16);
        frame.height = Be32(head, 20);
        frame.depth = static_cast<unsigned char>(head[24]) >= 16 ? 16 : 8;
    } else {
        if (head.size() < 16 || Le32(head, 0) < 12) return std::nullopt;
        frame.width = Le32(head, 4);
        // The stored height covers colour and mask rows, so 64 means 32 rows; depth caps bits a
        // pixel at 8, so 24- and 32-bit frames tie at 8.
        frame.height = Le32(head, 8) / 2; // colour rows and the mask rows
        frame.bitCount = Le16(head, 14);
        frame.depth = std::min<std::uint16_t>(8, frame.bitCount);
    }
    if (frame.width == 0 || frame.height == 0 || frame.depth == 0) return std::nullopt;
    return frame;
}

} // namespace

std::vector<IconFrameInfo> ReadIconFrames(const IconBytes& read, std::uint64_t fileSize) {
    const std::string directory = read(0, kDirectory);
    // Bytes 0 and 1 must be zero and the type 1 or 2, the values for icon and cursor files.
    if (directory.size() < kDirectory || directory[0] != 0 || directory[1] != 0 || (directory[2] != 1 && directory[2] != 2) ||
        directory[3] != 0)
        return {};
    const std::size_t count = Le16(directory, 4);
    const std::string entries = read(kDirectory, count * kEntry);
    std::vector<IconFrameInfo> frames;
    // Only whole entries are read, so a directory cut short yields fewer frames; an entry whose
    // offset is at or past the end is skipped, and a size reaching past the end is shortened to
    // what remains.
    for (std::size_t i = 0; i + 1 <= entries.size() / kEntry; ++i) {
        const std::string_view entry = std::string_view(entries).substr(i * kEntry, kEntry);
        const std::uint64_t offset = Le32(entry, 12);
        if (offset >= fileSize) continue;
        if (auto frame = Describe(entry, read(offset, kFrameHead))) {
            frame->size = std::min<std::uint64_t>(frame->size, fileSize - offset);
            frames.push_back(*frame);
        }
    }
    return frames;
}

std::optional<std::size_t> ChooseIconFrame(const std::vector<IconFrameInfo>& frames) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const IconFrameInfo& frame = frames[i];
        // The first frame seeds the choice; a later one wins on greater depth, or at equal depth
        // with both sides strictly larger, so among equals the earliest stays.
        if (!best || frame.depth > frames[*best].depth ||
            (frame.depth == frames[*best].depth && frame.width > frames[*best].width && frame.height > frames[*best].height))
            best = i;
    }
    return best;
}

std::string SingleFrameFile(const IconFrameInfo& frame, std::string frameBytes) {
    if (frame.png) {
        if (frameBytes.size() >= kPngHead.size()) std::memcpy(frameBytes.data(), kPngHead.data(), kPngHead.size());
        return frameBytes;
    }
    // A bitmap gets a directory with type 1 and count 1 and one entry whose data offset is 6 + 16
    // = 22, right after it.
    std::string file("\0\0\1\0\1\0", kDirectory);
    const auto side = [](std::uint32_t value) { return static_cast<char>(value >= 256 ? 0 : value); };
    file += side(frame.width);
    file += side(frame.height);
    file += std::string("\0\0\1\0", 4); // colours, reserved, planes
    const auto put16 = [&file](std::uint32_t value) {
        file += static_cast<char>(value & 0xFF);
        file += static_cast<char>((value >> 8) & 0xFF);
    };
    const auto put32 = [&](std::uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    put16(frame.bitCount);
    put32(static_cast<std::uint32_t>(frameBytes.size()));
    put32(static_cast<std::uint32_t>(kDirectory + kEntry));
    return file + frameBytes;
}

} // namespace xol::engine
