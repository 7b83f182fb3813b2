// Colour interpolation for hover transitions. Colours are "#RRGGBB" or "#AARRGGBB";
// any malformed input gives the fallback "#FF7F7F7F".
#pragma once

#include <string>
#include <string_view>

namespace xol {

inline constexpr std::string_view kColourFallback = "#FF7F7F7F";

[[nodiscard]] std::string interpolate(std::string_view from, std::string_view to, float t, bool withAlpha);
// u moves from c00 towards c10, v from c00 towards c01.
[[nodiscard]] std::string interpolate2D(std::string_view c00, std::string_view c10, std::string_view c01,
                                        std::string_view c11, float u, float v, bool withAlpha);

} // namespace xol
