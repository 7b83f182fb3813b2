#include "tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace xol::engine {
namespace {

// The engine's library build stores whole-number channels (no HDRI): the largest is full.
constexpr double kRange = static_cast<double>(std::numeric_limits<Magick::Quantum>::max());

// Luma of gamma-encoded channels (Rec. 709 weights), 0 to 1.
double Luma(const Magick::PixelPacket& p) {
    return (0.2126 * p.red + 0.7152 * p.green + 0.0722 * p.blue) / kRange;
}

Magick::Quantum ToQuantum(double unit) {
    return static_cast<Magick::Quantum>(std::lround(std::clamp(unit, 0.0, 1.0) * kRange));
}

void Grey(Magick::PixelPacket* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Magick::Quantum level = ToQuantum(Luma(pixels[i]));
        pixels[i].red = pixels[i].green = pixels[i].blue = level;
    }
}

// White everywhere; the shape is the alpha. A picture with transparency keeps its own; an opaque
// one gets its distance from the ground (the mean of its corners) in luma, stretched so the
// farthest possible colour is fully opaque.
void Monochrome(Magick::PixelPacket* pixels, std::size_t width, std::size_t height) {
    const std::size_t count = width * height;
    const bool transparent = std::any_of(pixels, pixels + count, [](const Magick::PixelPacket& p) { return p.opacity != 0; });
    if (!transparent && count > 0) {
        const std::array<std::size_t, 4> corners{0, width - 1, (height - 1) * width, count - 1};
        double ground = 0;
        for (const std::size_t corner : corners) ground += Luma(pixels[corner]);
        ground /= corners.size();
        const double reach = std::max(ground, 1.0 - ground);
        for (std::size_t i = 0; i < count; ++i) {
            const double alpha = reach > 0 ? std::abs(Luma(pixels[i]) - ground) / reach : 0.0;
            pixels[i].opacity = ToQuantum(1.0 - alpha); // the library stores transparency, not alpha
        }
    }
    for (std::size_t i = 0; i < count; ++i) pixels[i].red = pixels[i].green = pixels[i].blue = static_cast<Magick::Quantum>(kRange);
}

} // namespace

void ApplyTone(Magick::Image& picture, std::uint8_t tone) {
    if (tone != static_cast<std::uint8_t>(EngineTone::Grey) && tone != static_cast<std::uint8_t>(EngineTone::Monochrome)) return;
    const std::size_t width = picture.columns(), height = picture.rows();
    if (width == 0 || height == 0) return;
    if (tone == static_cast<std::uint8_t>(EngineTone::Monochrome) && !picture.matte()) picture.matte(true);
    picture.modifyImage();
    Magick::Pixels view(picture);
    Magick::PixelPacket* pixels = view.get(0, 0, width, height);
    if (!pixels) throw std::runtime_error("the picture's pixels cannot be changed");
    if (tone == static_cast<std::uint8_t>(EngineTone::Grey)) Grey(pixels, width * height);
    else Monochrome(pixels, width, height);
    view.sync();
}

} // namespace xol::engine
