// The frames of an icon or cursor file as its directory and each frame's own header tell them,
// and the one frame a source is made from: the deepest (bits a channel), then the first one larger
// in both sides than the one chosen so far. Only that frame is read and decoded, so a file of 255
// large frames costs one frame. Decoder side.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol::engine {

struct IconFrameInfo {
    std::uint32_t width = 0, height = 0;
    std::uint16_t depth = 0;    // bits a channel: 16 for a 16-bit PNG, else the bitmap's bits (8 at most)
    std::uint16_t bitCount = 0; // a bitmap's bits a pixel
    std::uint64_t offset = 0, size = 0;
    bool png = false;
};

// Reads `count` bytes at `offset` of the file or buffer; fewer (or none) past its end.
using IconBytes = std::function<std::string(std::uint64_t offset, std::size_t count)>;

// Every frame whose header can be read, in directory order; empty for a file that is not an icon
// or cursor file.
[[nodiscard]] std::vector<IconFrameInfo> ReadIconFrames(const IconBytes& read, std::uint64_t fileSize);
[[nodiscard]] std::optional<std::size_t> ChooseIconFrame(const std::vector<IconFrameInfo>& frames);

// The chosen frame as a file the image library decodes alone: a PNG (its signature made whole,
// as the icon decoder does), or a one-frame icon file around the bitmap.
[[nodiscard]] std::string SingleFrameFile(const IconFrameInfo& frame, std::string frameBytes);

} // namespace xol::engine
