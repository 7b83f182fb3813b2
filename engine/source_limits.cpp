/*
 * Checks a declared size in order (empty, side, total pixels, pixels per file byte), throwing
 * SourceRefused with the numbers quoted.
 */
#include "source_limits.h"

namespace xol::engine {
namespace {

std::string Size(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

} // namespace

void CheckDeclaredSize(std::uint64_t width, std::uint64_t height, std::uint64_t fileBytes) {
    if (width == 0 || height == 0) throw SourceRefused("the source declares an empty picture (" + Size(width, height) + ")");
    if (width > kMaxSourceSide || height > kMaxSourceSide)
        throw SourceRefused("the source declares " + Size(width, height) + ", beyond the limit of " +
                            std::to_string(kMaxSourceSide) + " pixels a side");
    // Both sides are at most 32768 here, so the product is at most 2^30.
    const std::uint64_t pixels = width * height;
    if (pixels > kMaxSourcePixels)
        throw SourceRefused("the source declares " + Size(width, height) + " (" + std::to_string(pixels / 1'000'000) +
                            " megapixels), beyond the limit of " + std::to_string(kMaxSourcePixels / 1'000'000) +
                            " megapixels");
    // Claims up to 4 megapixels skip the byte rule; 4,000,001 pixels need at least 244 bytes, so a
    // 200-byte file claiming them is refused.
    if (fileBytes != 0 && pixels > kPixelsAnyFileMayClaim && pixels / kMaxPixelsPerByte > fileBytes)
        throw SourceRefused("the source declares " + Size(width, height) + " but holds only " + std::to_string(fileBytes) +
                            " bytes: it is damaged or crafted");
}

} // namespace xol::engine
