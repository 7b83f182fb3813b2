// The output writer: takes the picture a loader produced and the caller's EngineOutput, fits the
// picture into the target canvas and encodes it into a file or into memory.
#pragma once

#include "engine_api/xol_engine.h"
#include "fitting.h"
#include "loader_state.h"

#include <array>
#include <cstdint>
#include <optional>

namespace xol::engine {

// Square frame sizes of an ICO output, smallest first.
inline constexpr std::array<std::uint16_t, 17> kIcoSizes{8, 10, 14, 16, 20, 22, 24, 32, 40, 48, 64, 72, 80, 96, 128, 192, 256};

// Consumes the picture and resets the state on every path. Throws for an invalid background
// colour and for image-library failures (the caller treats that as a failed loader); a file
// that cannot be written is reported in the output record instead.
// While state.capture is set, only records the source size and keeps the picture there.
void WritePicture(LoaderState& state, Picture picture, EngineOutput& output);

// The target the writer works to: ICO always 256 square, ICNS square at the larger asked side
// (1024 at most), WEBP within 14000 a side, else the asked target.
[[nodiscard]] CanvasSize WrittenTarget(const EngineOutput& output);

// The size the final resize of a fitted output (fitMode 2) makes: the target after the ICO and
// WEBP adjustments, inside the safe-zone inset. Nothing for the other fit modes or an empty target.
[[nodiscard]] std::optional<CanvasSize> FinalResizeArea(const EngineOutput& output);

} // namespace xol::engine
