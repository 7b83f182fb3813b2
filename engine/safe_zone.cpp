/*
 * Measures and masks a fitted picture around its canvas centre. FarthestVisible reads the picture
 * row by row as 8-bit RGBA. It keeps the largest squared distance to the outer corner of any pixel
 * that passes the alpha test and, when ContentBackground gave a colour, the background test.
 * MaskToCircle scales each pixel's alpha by the share of it inside the inscribed circle, sampling
 * with Coverage only the pixels that may straddle the edge.
 */
#include "safe_zone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace xol::engine {
namespace {

constexpr int kEdgeSamples = 8; // per axis, for the pixels the circle's edge crosses

int Hex(std::string_view pair) { return std::stoi(std::string(pair), nullptr, 16); }

// Each channel within 8 of the background counts as background: (250, 250, 250) against (255, 255,
// 255) is skipped.
bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= kVisibleLevel && std::abs(a.g - b.g) <= kVisibleLevel && std::abs(a.b - b.b) <= kVisibleLevel;
}

// The part of pixel (x, y) inside the circle, sampled on a grid.
double Coverage(std::size_t x, std::size_t y, double cx, double cy, double radius) {
    int inside = 0;
    for (int j = 0; j < kEdgeSamples; ++j) {
        for (int i = 0; i < kEdgeSamples; ++i) {
            const double dx = static_cast<double>(x) + (i + 0.5) / kEdgeSamples - cx;
            const double dy = static_cast<double>(y) + (j + 0.5) / kEdgeSamples - cy;
            if (dx * dx + dy * dy <= radius * radius) ++inside;
        }
    }
    // An 8 × 8 grid gives steps of 1/64: 40 samples inside is 0.625.
    return static_cast<double>(inside) / (kEdgeSamples * kEdgeSamples);
}

} // namespace

std::optional<Rgb> ContentBackground(const std::string& argb) {
    // Only nine characters starting with '#' whose alpha is not 00 give a colour, taken from the
    // pairs at 3, 5 and 7: "#FF336699" is (51, 102, 153).
    if (argb.size() == 9 && argb.front() == '#' && !argb.starts_with("#00"))
        return Rgb{Hex(argb.substr(3, 2)), Hex(argb.substr(5, 2)), Hex(argb.substr(7, 2))};
    return std::nullopt;
}

double FarthestVisible(const Magick::Image& picture, const std::optional<Rgb>& background) {
    const std::size_t width = picture.columns(), height = picture.rows();
    const double cx = static_cast<double>(width) / 2.0, cy = static_cast<double>(height) / 2.0;
    std::vector<unsigned char> row(width * 4);
    double farthest = 0.0;
    for (std::size_t y = 0; y < height; ++y) {
        const_cast<Magick::Image&>(picture).write(0, static_cast<::ssize_t>(y), width, 1, "RGBA", Magick::CharPixel, row.data());
        // Distance to the row's farther edge: with height 10 (cy 5), row 0 gives 5 and row 5 gives
        // 1, so the measure reaches the pixel's outer corner, not its centre.
        const double dy = std::max(std::fabs(static_cast<double>(y) - cy), std::fabs(static_cast<double>(y + 1) - cy));
        for (std::size_t x = 0; x < width; ++x) {
            const unsigned char* p = &row[x * 4];
            if (p[3] <= kVisibleLevel) continue;
            if (background && Near(Rgb{p[0], p[1], p[2]}, *background)) continue;
            const double dx = std::max(std::fabs(static_cast<double>(x) - cx), std::fabs(static_cast<double>(x + 1) - cx));
            farthest = std::max(farthest, dx * dx + dy * dy);
        }
    }
    // Squared distances are compared throughout and rooted once here; 0 when nothing was visible.
    return std::sqrt(farthest);
}

void MaskToCircle(Magick::Image& picture) {
    picture.modifyImage();
    picture.matte(true);
    const std::size_t width = picture.columns(), height = picture.rows();
    const double cx = static_cast<double>(width) / 2.0, cy = static_cast<double>(height) / 2.0;
    // The inscribed circle uses the shorter side: a 200 × 100 canvas gets radius 50 around (100,
    // 50).
    const double radius = static_cast<double>(std::min(width, height)) / 2.0;
    constexpr double kHalfDiagonal = 0.7072; // a pixel whose centre is this close to the edge may straddle it
    using MagickCore::Quantum; // QuantumRange names it
    // This pixel type stores opacity, the inverse of alpha: 0 is opaque, QuantumRange transparent.
    const double range = static_cast<double>(QuantumRange);
    Magick::Pixels view(picture);
    for (std::size_t y = 0; y < height; ++y) {
        Magick::PixelPacket* pixels = view.get(0, static_cast<::ssize_t>(y), width, 1);
        for (std::size_t x = 0; x < width; ++x) {
            const double distance = std::hypot(static_cast<double>(x) + 0.5 - cx, static_cast<double>(y) + 0.5 - cy);
            if (distance <= radius - kHalfDiagonal) continue;
            const double cover = distance >= radius + kHalfDiagonal ? 0.0 : Coverage(x, y, cx, cy, radius);
            // An opaque pixel (opacity 0) half covered keeps alpha range/2 and is stored back as
            // opacity range/2.
            const double alpha = (range - static_cast<double>(pixels[x].opacity)) * cover;
            pixels[x].opacity = static_cast<Quantum>(std::lround(range - alpha));
        }
        view.sync();
    }
}

} // namespace xol::engine
