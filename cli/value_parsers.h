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

// "WxH" (also "W×H" or "WXH"), each side a decimal number from 1 to 65535.
[[nodiscard]] Parsed<PixelSize> ParseSize(std::string_view text);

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
