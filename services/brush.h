// A solid colour as the widgets use it, and the parser of "#AARRGGBB" / "#RRGGBB" colour texts
// that every colour text of the interface goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xol {

struct Brush {
    std::uint8_t a = 255, r = 0, g = 0, b = 0;
    friend bool operator==(const Brush&, const Brush&) = default;
    // "#AARRGGBB" in upper-case hexadecimal.
    [[nodiscard]] std::string Text() const;
};

// Skips every leading '#'; the rest must be exactly 8 or 6 hexadecimal digits (6 give alpha
// 255). Anything else gives no brush.
[[nodiscard]] std::optional<Brush> BrushFromColorText(std::string_view text);

inline constexpr Brush kNeutralGreyBrush{255, 0x7F, 0x7F, 0x7F}; // "#FF7F7F7F"
inline constexpr Brush kTransparentBrush{0, 0, 0, 0};

} // namespace xol
