// Bounds on what a source may cost before it is decoded: the declared size is read first (the
// header only) and checked here, so a tiny file that claims a vast picture is refused at once.
// Outputs have their own, larger bounds in the engine's image-library policy.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace xol::engine {

// 110 megapixels: a 100-megapixel camera photo (11648 × 8736) decodes; a 12000 × 12000 claim does
// not. The bound follows the decoder's own: the image library holds 8 bytes a pixel, and 110
// megapixels of that fit the decoder's default 1 GiB disk cache.
inline constexpr std::uint64_t kMaxSourcePixels = 110'000'000;
// The longest side any picture may have (the same as the policy's width and height limits).
inline constexpr std::uint32_t kMaxSourceSide = 32768;
// A file cannot hold more pixels than its bytes can encode: the densest coders reach a few
// thousand pixels per byte on a one-colour picture. Claims past this are crafted or truncated.
inline constexpr std::uint64_t kMaxPixelsPerByte = 16384;
inline constexpr std::uint64_t kPixelsAnyFileMayClaim = 4'000'000;

// A source the engine will not decode; what() is the text the caller shows.
class SourceRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SourceRefused when a picture of width × height declared by a source of `fileBytes`
// bytes is beyond the limits above (fileBytes 0: unknown, the byte rule is skipped).
void CheckDeclaredSize(std::uint64_t width, std::uint64_t height, std::uint64_t fileBytes);

} // namespace xol::engine
