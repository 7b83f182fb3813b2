// The canvas arithmetic of the writer and the SVG loader: aspect comparison, the WEBP target
// clamp, crop and pad plans, the fitted SVG render size. Pure functions, no image library.
#pragma once

#include <cstdint>

namespace xol::engine {

inline constexpr float kAspectTolerance = 0.00001f;
inline constexpr std::uint16_t kWebpMaxSide = 14000;

struct CanvasSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

// Width / height in single precision; two aspects are the same within kAspectTolerance.
[[nodiscard]] float Aspect(std::uint32_t width, std::uint32_t height) noexcept;
[[nodiscard]] bool SameAspect(float a, float b) noexcept;
// Nearest integer, halves away from zero, never below 1.
[[nodiscard]] std::uint32_t RoundSide(float value) noexcept;

// WEBP: a target over 14000 on either side is scaled to 14000 on its longer side.
[[nodiscard]] CanvasSize WebpTarget(std::uint16_t width, std::uint16_t height) noexcept;

struct CropPlan {
    std::uint32_t width, height, x, y;
};
// Centred crop of a columns × rows picture to the target aspect.
[[nodiscard]] CropPlan PlanCrop(std::uint16_t columns, std::uint16_t rows, std::uint16_t targetWidth,
                                std::uint16_t targetHeight) noexcept;

struct PadPlan {
    std::uint32_t width, height;     // the exact padded size the aspect asks for
    std::uint32_t border, borderTop; // added on each side (left/right, top/bottom)
};
// Transparent border that pads a columns × rows picture out to the target aspect.
[[nodiscard]] PadPlan PlanPad(std::uint16_t columns, std::uint16_t rows, std::uint16_t targetWidth,
                              std::uint16_t targetHeight) noexcept;

// The area left inside a safe-zone inset of `percent` of the shorter side on every edge
// (the inset rounded to whole pixels; each side at least 1).
[[nodiscard]] CanvasSize InsetArea(std::uint32_t width, std::uint32_t height, float percent) noexcept;

// Size at which an SVG document of the given size fills the target while keeping its aspect.
[[nodiscard]] CanvasSize SvgFittedSize(std::uint32_t documentWidth, std::uint32_t documentHeight,
                                       std::uint16_t targetWidth, std::uint16_t targetHeight) noexcept;

} // namespace xol::engine
