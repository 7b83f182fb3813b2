// The output writer: takes the picture a decoder produced and the caller's EngineOutput, fits the
// picture into the target canvas and encodes it into a file or into memory.
#pragma once

#include "engine_api/xol_engine.h"
#include "fitting.h"
#include "loader_state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace xol::engine {

// Square frame sizes of an ICO output, smallest first.
inline constexpr std::array<std::uint16_t, 17> kIcoSizes{8, 10, 14, 16, 20, 22, 24, 32, 40, 48, 64, 72, 80, 96, 128, 192, 256};

// The size of the source a picture was reduced from (zero: the picture is the source itself).
struct FullSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Where the frames of an icon file (ICO, ICNS) come from when each is made from the source at its
// own size, as a PNG of that size would be: the source's picture for `frame` (an output whose
// target is the frame's side; a vector source is rendered at it), and, when that picture is a
// reduced copy, the size of the source.
using FrameSource = std::function<Picture(const EngineOutput& frame, FullSize& full)>;

// Consumes the picture (sRGB pixels, upright). Throws for an invalid background colour and for
// image-library failures; a file that cannot be written is reported in the output record instead.
// With `frames`, the frames of a fitted ICO or ICNS output are each made from it; without, they
// are shrunk from the largest.
void WritePicture(Picture picture, EngineOutput& output, FullSize full = {}, const FrameSource& frames = {});

// The target the writer works to: ICO always 256 square, ICNS square at the larger asked side
// (1024 at most), WEBP within 14000 a side, else the asked target.
[[nodiscard]] CanvasSize WrittenTarget(const EngineOutput& output);

// The size the final resize of a fitted output (fitMode 2) makes: the target after the ICO and
// WEBP adjustments, inside the safe-zone inset. Nothing for the other fit modes or an empty target.
[[nodiscard]] std::optional<CanvasSize> FinalResizeArea(const EngineOutput& output);

} // namespace xol::engine
