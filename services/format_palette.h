// The image formats as the interface shows them: file-name extension, largest allowed side
// and the badge colours of the format palette ("{name}:0" plain, "{name}:1" tinted with alpha
// 0x21). Formats are the 8-bit imageFormat values 0 (none) to 10 (icns). Pure functions.
#pragma once

#include "services/brush.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace xol {

// "bmp", "jpg", ... for 1..10; empty for 0 and anything above 10.
[[nodiscard]] std::u16string FormatName(std::uint8_t format);
// The badge name: FormatName, but "none" for 0.
[[nodiscard]] std::string_view FormatBadgeName(std::uint8_t format);
// The badge colour text "#AARRGGBB" of 0..10; empty above 10.
[[nodiscard]] std::string_view FormatColorText(std::uint8_t format);
// Largest width or height a template of that format may have (16383 for none and unknown).
[[nodiscard]] std::uint16_t MaxSide(std::uint8_t format);

// The palette: "none:0", "none:1", "bmp:0", ... (twenty-two brushes).
[[nodiscard]] const std::map<std::string, Brush, std::less<>>& FormatPalette();
// The palette brush of a format, tinted or plain; a format above 10 gives "#FF7F7F7F".
[[nodiscard]] Brush FormatBrush(std::uint8_t format, bool tinted);

} // namespace xol
