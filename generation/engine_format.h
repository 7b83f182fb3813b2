// The one translation from the library's stored format numbers to the engine's output codes.
#pragma once

#include <cstdint>

namespace xol {

// A stored imageFormat number → EngineFormat code; none and unknown numbers give PNG.
[[nodiscard]] std::uint8_t EngineFormatFor(std::uint8_t imageFormat);

} // namespace xol
