// Parsing of the command line's typed values: sizes "WxH", format names, fit modes and
// "#AARRGGBB" colours. Each parser returns the value or a message saying why it was refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xol::cli {

template <class T>
struct Parsed {
    std::optional<T> value;
    std::string error; // set when value is empty
    [[nodiscard]] explicit operator bool() const { return value.has_value(); }
};

struct PixelSize {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// The sides a size may have; a side outside is refused with these limits and the format named
// ("width 30000 is above the largest side 24576 for png").
struct SideRange {
    std::uint32_t smallest = 1;
    std::uint32_t largest = 65535;
    std::string format; // lower-case name; empty: no format named
};
// A template's sides: from the library's smallest (4) to the editors' largest for the format.
[[nodiscard]] SideRange TemplateSides(std::uint8_t imageFormat);
// What the format can hold at all (the engine's target for one picture): from 1 to its largest.
[[nodiscard]] SideRange FormatSides(std::uint8_t imageFormat);

// "WxH" (also "W×H" or "WXH"), each side a decimal number within `range`.
[[nodiscard]] Parsed<PixelSize> ParseSize(std::string_view text, const SideRange& range = {});

// Format name to the library's imageFormat number (1 bmp … 10 icns); "jpeg" and "tif" are
// accepted for jpg and tiff; case is ignored.
[[nodiscard]] Parsed<std::uint8_t> ParseImageFormat(std::string_view name);
// The lower-case name and file extension of an imageFormat number; empty outside 1..10.
[[nodiscard]] std::string_view ImageFormatName(std::uint8_t imageFormat);
// The accepted spelling list for messages and help: "png|gif|…".
[[nodiscard]] std::string ImageFormatChoices();
// The editors' largest side per format for help texts: "ico 256, webp 14000, …".
[[nodiscard]] std::string FormatSideLimits();

// The engine's fit modes: "none" 0, "aspect" 1, "resize" 2.
[[nodiscard]] Parsed<std::uint8_t> ParseFitMode(std::string_view name);

// "#AARRGGBB": a hash and exactly eight hexadecimal digits.
[[nodiscard]] Parsed<std::string> ParseColour(std::string_view text);

} // namespace xol::cli
