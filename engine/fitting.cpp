// Canvas arithmetic. Sizes arrive as the writer's 16-bit working sizes; results are computed in
// 32 bits so that an extreme aspect cannot wrap into a small (wrong) size: the image library's side
// limit rejects such a canvas instead.
#include "fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace xol::engine {

float Aspect(std::uint32_t width, std::uint32_t height) noexcept {
    return static_cast<float>(width) / static_cast<float>(height);
}

// The tolerance is absolute, not relative to the size of the aspects.
bool SameAspect(float a, float b) noexcept { return std::fabs(a - b) < kAspectTolerance; }

std::uint32_t RoundSide(float value) noexcept {
    // NaN fails every comparison, so it lands here with values below 1; 0.4 gives 1 and 2.5 gives
    // 3.
    if (!(value >= 1.0f)) return 1; // also NaN
    // Saturates instead of letting an out-of-range float-to-integer cast take place.
    if (value >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::lround(value));
}

CanvasSize WebpTarget(std::uint16_t width, std::uint16_t height) noexcept {
    if (width <= kWebpMaxSide && height <= kWebpMaxSide) return {width, height};
    // A zero side gives no aspect, so each side is only clamped.
    if (width == 0 || height == 0) return {std::min<std::uint32_t>(width, kWebpMaxSide), std::min<std::uint32_t>(height, kWebpMaxSide)};
    const float k = Aspect(width, height);
    // 20000×10000 gives k=2 and {14000, 7000}; a near-square target within the tolerance takes
    // 14000 on both sides.
    if (std::fabs(1.0f - k) < kAspectTolerance) return {kWebpMaxSide, kWebpMaxSide};
    if (k > 1.0f) return {kWebpMaxSide, RoundSide(static_cast<float>(kWebpMaxSide) / k)};
    return {RoundSide(k * static_cast<float>(kWebpMaxSide)), kWebpMaxSide};
}

CropPlan PlanCrop(std::uint16_t columns, std::uint16_t rows, std::uint16_t targetWidth,
                  std::uint16_t targetHeight) noexcept {
    const std::uint32_t m = columns, n = rows;
    const float p = Aspect(m, n), q = Aspect(targetWidth, targetHeight);
    std::uint32_t w = m, h = n;
    if (SameAspect(p, q)) {
    } else if (q > p) {
        h = RoundSide(static_cast<float>(m) / q);
    } else {
        w = RoundSide(static_cast<float>(n) * q);
    }
    // Rounding may overshoot the source by a pixel; the crop never exceeds it.
    w = std::min(w, m);
    h = std::min(h, n);
    // An odd leftover is truncated, so its extra pixel falls to the right or bottom: m=101, w=100
    // gives x=0.
    const auto x = m > w ? static_cast<std::uint32_t>(std::trunc((m - w) * 0.5)) : 0u;
    const auto y = n > h ? static_cast<std::uint32_t>(std::trunc((n - h) * 0.5)) : 0u;
    return {w, h, x, y};
}

PadPlan PlanPad(std::uint16_t columns, std::uint16_t rows, std::uint16_t targetWidth,
                std::uint16_t targetHeight) noexcept {
    const std::uint32_t m = columns, n = rows;
    const float p = Aspect(m, n), q = Aspect(targetWidth, targetHeight);
    std::uint32_t w = m, h = n;
    if (SameAspect(p, q)) {
    } else if (q > p) {
        w = RoundSide(q * static_cast<float>(n));
    } else {
        h = RoundSide(static_cast<float>(m) / q);
    }
    // An odd difference leaves one pixel more than twice the border.
    const auto border = w > m ? static_cast<std::uint32_t>(std::trunc((w - m) * 0.5)) : 0u;
    const auto borderTop = h > n ? static_cast<std::uint32_t>(std::trunc((h - n) * 0.5)) : 0u;
    return {w, h, border, borderTop};
}

CanvasSize SvgFittedSize(std::uint32_t documentWidth, std::uint32_t documentHeight, std::uint16_t targetWidth,
                         std::uint16_t targetHeight) noexcept {
    const float document = Aspect(documentWidth, documentHeight);
    const float target = Aspect(targetWidth, targetHeight);
    if (SameAspect(document, target)) return {targetWidth, targetHeight};
    // The render fits inside the target: a 2:1 document into 100×100 gives {100, 50}.
    if (document > target) return {targetWidth, RoundSide(static_cast<float>(targetWidth) / document)};
    return {RoundSide(static_cast<float>(targetHeight) * document), targetHeight};
}

CanvasSize InsetArea(std::uint32_t width, std::uint32_t height, float percent) noexcept {
    if (percent <= 0.0f) return {width, height};
    const std::uint32_t shorter = std::min(width, height);
    // 10 percent of 200×100 gives an inset of 10 on each edge and {180, 80}.
    const auto inset = static_cast<std::uint32_t>(std::lround(static_cast<double>(shorter) * percent / 100.0));
    // An inset of half the side or more collapses that side to 1 instead of wrapping.
    const auto side = [inset](std::uint32_t full) { return full > 2 * inset ? full - 2 * inset : 1u; };
    return {side(width), side(height)};
}

} // namespace xol::engine
