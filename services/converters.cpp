/*
 * Converter functions for view bindings, each a pure function of its arguments; text is narrowed
 * to UTF-8 before it is parsed.
 */
#include "services/converters.h"

#include "core/text.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace xol::xolConverters {

std::uint16_t StringToUInt16(std::u16string_view text) {
    const std::string narrow = ToUtf8(text);
    errno = 0;
    const long long value = std::strtoll(narrow.c_str(), nullptr, 10); // saturates on overflow
    // Clamping after a 64-bit read keeps "70000" at 65535 and "-5" at 0 instead of wrapping them
    // in the 16-bit cast.
    if (value < 0) return 0;
    if (value > 65535) return 65535;
    return static_cast<std::uint16_t>(value);
}

bool IsNotEmpty(std::u16string_view text) { return !text.empty(); }

double Multiply(double a, double b) { return a * b; }

double Choose(bool flag, double whenSet, double otherwise) { return flag ? whenSet : otherwise; }

Brush ColorToBrush(Brush colour) { return colour; }

Brush CheckBoxStateToBrushConverter(const std::any& state) {
    // The pointer form of any_cast gives null for an empty any or a non-bool, so only a stored
    // false gives the transparent brush.
    if (const bool* flag = std::any_cast<bool>(&state); flag && !*flag) return kTransparentBrush;
    return kNeutralGreyBrush;
}

} // namespace xol::xolConverters
