/*
 * Decides how often a picture may be halved before its final resize, and builds those halved
 * copies on demand and keeps them for concurrent callers.
 */
#include "reduced_copies.h"

#include <algorithm>
#include <cmath>

namespace xol::engine {

unsigned HalvingsFor(std::uint32_t width, std::uint32_t height, bool crop, CanvasSize area, double margin) noexcept {
    if (width == 0 || height == 0 || area.width == 0 || area.height == 0) return 0;
    const double aspect = static_cast<double>(area.width) / area.height;
    // The canvas after the crop or pad, measured in widths of the area it is resized to.
    const double canvasWidth = crop ? std::min<double>(width, height * aspect) : std::max<double>(width, height * aspect);
    double factor = canvasWidth / area.width;
    unsigned halvings = 0;
    // A 4000×3000 picture cropped to a 256×256 area has a canvas 3000 wide, a factor of 11.7; one
    // halving leaves 5.86, and a second would give 2.93, below 3, so the result is 1.
    while (halvings < kMaxHalvings && factor / 2.0 >= margin) {
        factor /= 2.0;
        ++halvings;
    }
    return halvings;
}

ReducedCopies::ReducedCopies(std::shared_ptr<const Magick::Image> full) : full_(std::move(full)) {}

const Magick::Image& ReducedCopies::Get(unsigned halvings) {
    if (halvings == 0) return *full_;
    halvings = std::min(halvings, kMaxHalvings);
    // Each level gets its own flag, so it is made once even under concurrent calls; the recursion
    // builds the larger levels first.
    std::call_once(made_[halvings], [this, halvings] {
        const Magick::Image& larger = Get(halvings - 1);
        Magick::Image copy(larger);
        // Rounding up keeps odd sides from shrinking past half, and the sides never fall below 1:
        // 5×3 becomes 3×2.
        Magick::Geometry half(std::max<std::size_t>(1, (larger.columns() + 1) / 2), std::max<std::size_t>(1, (larger.rows() + 1) / 2));
        half.aspect(true);
        copy.resize(half);
        copies_[halvings].emplace(std::move(copy));
    });
    return *copies_[halvings];
}

} // namespace xol::engine
