// Halved copies of one decoded picture (1/2, 1/4, …), made on first use, each from the one before,
// and shared by every output of a prepared source; and the rule that says from which copy an
// output may be made.
#pragma once

#include "fitting.h"

#include <Magick++.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace xol::engine {

// The canvas an output is finally resized from stays at least this many times the size it is
// resized to. Measured on the benchmark pictures against the direct resize (premultiplied 8-bit
// channels, every square icon size, pad and crop): 2× gives a mean difference up to 1.3 levels,
// 3× up to 0.44 (largest single channel 5), 4× up to 0.29 (3). See prepared_source_test.
inline constexpr double kReducedCopyMargin = 3.0;
// The default shrink (Lanczos in linear light, from copies halved in linear light) keeps its
// sharpness from twice the size: on the benchmark pictures its 16-180 px outputs come closer to a
// direct Lanczos shrink of the whole source in linear light from 2x copies than from 3x ones.
inline constexpr double kLinearCopyMargin = 2.0;
inline constexpr unsigned kMaxHalvings = 8;

// How many times a width × height picture may be halved before it is cropped (or padded) to the
// aspect of `area` and resized to it, keeping kReducedCopyMargin.
[[nodiscard]] unsigned HalvingsFor(std::uint32_t width, std::uint32_t height, bool crop, CanvasSize area,
                                   double margin = kReducedCopyMargin) noexcept;

class ReducedCopies {
public:
    explicit ReducedCopies(std::shared_ptr<const Magick::Image> full);
    ReducedCopies(const ReducedCopies&) = delete;
    ReducedCopies& operator=(const ReducedCopies&) = delete;

    // The picture halved `halvings` times (0: the full picture). Thread-safe; throws what the image
    // library throws while making a copy.
    [[nodiscard]] const Magick::Image& Get(unsigned halvings);

private:
    std::shared_ptr<const Magick::Image> full_;
    std::array<std::once_flag, kMaxHalvings + 1> made_;
    std::array<std::optional<Magick::Image>, kMaxHalvings + 1> copies_;
};

} // namespace xol::engine
