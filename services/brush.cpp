/*
 * Converts a Brush to and from hex colour text. Writing always gives "#AARRGGBB"; reading accepts
 * six or eight hex digits.
 */
#include "services/brush.h"

#include <charconv>
#include <cstdio>

namespace xol {

std::string Brush::Text() const {
    // Ten bytes hold '#', eight hex digits and the terminator.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", a, r, g, b);
    return text;
}

std::optional<Brush> BrushFromColorText(std::string_view text) {
    // Every leading '#' is skipped, so "##FF0000" is accepted; text made only of '#' leaves no
    // digits.
    const auto start = text.find_first_not_of('#');
    const std::string_view digits = start == std::string_view::npos ? std::string_view{} : text.substr(start);
    if (digits.size() != 8 && digits.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The end check rejects partly hex text: "12345G" stops at 'G'.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    Brush brush;
    brush.b = static_cast<std::uint8_t>(value & 0xFF);
    brush.g = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    brush.r = static_cast<std::uint8_t>((value >> 16) & 0xFF);
    // With six digits, alpha is 255: "#FF8000" gives r 255, g 128, b 0, a 255.
    brush.a = digits.size() == 8 ? static_cast<std::uint8_t>((value >> 24) & 0xFF) : std::uint8_t{255};
    return brush;
}

} // namespace xol
