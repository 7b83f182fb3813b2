// The image formats: one row per format with everything the program knows about it (stored
// number, name, file extension, badge colour, largest sides, alpha). Every other place that
// needs a format fact reads it here; a new format is one new enumerator and one new row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace xol {

// The stored numbering of templates, group icons and export files: never renumber.
enum class ImageFormat : std::uint8_t { none = 0, bmp = 1, jpg = 2, png = 3, webp = 4, avif = 5, tiff = 6, ico = 7, gif = 8, tga = 9,
                                       icns = 10 };

// How many real formats there are (the rows below; none is not counted).
inline constexpr std::size_t kImageFormatCount = 10;

struct ImageFormatRow {
    ImageFormat format;
    std::string_view name;        // lower-case name and file extension ("png"); "none" for none
    std::string_view label;       // what the editors and counters show ("PNG")
    std::string_view colour;      // badge colour "#AARRGGBB"
    std::uint32_t storedMaxSide;  // largest side a stored template may have (validity test)
    std::uint16_t editorMaxSide;  // largest side the editors accept before they save
    bool alpha;                   // the format keeps transparency
};

// The rows of the real formats (bmp … icns) in stored order; none is not among them.
[[nodiscard]] std::span<const ImageFormatRow> ImageFormatRows();
// The row of a format; none and unknown values give the "none" row (largest sides 0 / 16383).
[[nodiscard]] const ImageFormatRow& FormatRow(ImageFormat format);
[[nodiscard]] const ImageFormatRow& FormatRow(std::uint8_t stored);
// A stored number outside the known formats reads back as none.
[[nodiscard]] ImageFormat ImageFormatFromStored(std::int64_t value);
// A format by name or extension, any case, with or without a leading dot; "jpeg" and "tif"
// are accepted. Nothing for unknown names and for "none".
[[nodiscard]] std::optional<ImageFormat> ImageFormatFromName(std::string_view name);
// The real formats in the order of their labels (AVIF, BMP, … WEBP): the editors' list, the
// counter bar and the test set show them in this order.
[[nodiscard]] std::span<const ImageFormat> ImageFormatsByLabel();
// Whether the stored number names a real format.
[[nodiscard]] bool IsKnownFormat(std::uint8_t stored);

} // namespace xol
