// The small binding helpers the views call (the converter object xolConverters): text to a
// clamped 16-bit number, emptiness, arithmetic helpers and colour-to-brush conversions.
#pragma once

#include "services/brush.h"

#include <any>
#include <cstdint>
#include <string_view>

namespace xol::xolConverters {

// Decimal reading like the C library's strtol (leading blanks, optional sign, stops at the
// first non-digit, no digits → 0), clamped to 0..65535.
[[nodiscard]] std::uint16_t StringToUInt16(std::u16string_view text);
[[nodiscard]] bool IsNotEmpty(std::u16string_view text);
[[nodiscard]] double Multiply(double a, double b);
[[nodiscard]] double Choose(bool flag, double whenSet, double otherwise);
[[nodiscard]] Brush ColorToBrush(Brush colour);
// A boxed false gives the transparent brush; a boxed true, nothing or anything else "#FF7F7F7F".
[[nodiscard]] Brush CheckBoxStateToBrushConverter(const std::any& state);

} // namespace xol::xolConverters
