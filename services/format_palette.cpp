/*
 * Maps 8-bit format numbers to their names, colour texts, size limits and palette brushes, all
 * taken from the image-format rows. The palette is built from those rows once, on first use, and
 * FormatBrush only looks it up.
 */
#include "services/format_palette.h"

#include "core/text.h"
#include "library/image_format.h"

#include <vector>

namespace xol {
namespace {

// The palette holds the ten badges, none first.
std::vector<const ImageFormatRow*> BadgeRows() {
    std::vector<const ImageFormatRow*> rows{&FormatRow(ImageFormat::none)};
    for (const auto& row : ImageFormatRows()) rows.push_back(&row);
    return rows;
}

std::map<std::string, Brush, std::less<>> BuildPalette() {
    std::map<std::string, Brush, std::less<>> palette;
    for (const auto* format : BadgeRows()) {
        const std::string plain(format->colour);
        // Replaces the '#' and the two alpha digits with "#21", so "#FFAABBCC" becomes
        // "#21AABBCC". The row colour must have eight digits for the RGB part to survive.
        const std::string tinted = "#21" + plain.substr(3);
        // An unparsable colour falls back to grey. emplace keeps the first entry when two rows
        // share a name.
        palette.emplace(std::string(format->name) + ":0", BrushFromColorText(plain).value_or(kNeutralGreyBrush));
        palette.emplace(std::string(format->name) + ":1", BrushFromColorText(tinted).value_or(kNeutralGreyBrush));
    }
    return palette;
}

} // namespace

std::u16string FormatName(std::uint8_t format) {
    return IsKnownFormat(format) ? FromUtf8(FormatRow(format).name) : std::u16string{};
}

std::string_view FormatBadgeName(std::uint8_t format) {
    // Format 0 is let through explicitly, so it yields the none row's name and colour along with
    // the known formats.
    return format == 0 || IsKnownFormat(format) ? FormatRow(format).name : std::string_view{};
}

std::string_view FormatColorText(std::uint8_t format) {
    return format == 0 || IsKnownFormat(format) ? FormatRow(format).colour : std::string_view{};
}

std::uint16_t MaxSide(std::uint8_t format) { return FormatRow(format).editorMaxSide; }

const std::map<std::string, Brush, std::less<>>& FormatPalette() {
    // The palette is built on the first call; a function-local static is initialised only once,
    // even when first calls come in at the same time.
    static const auto palette = BuildPalette();
    return palette;
}

Brush FormatBrush(std::uint8_t format, bool tinted) {
    if (format != 0 && !IsKnownFormat(format)) return kNeutralGreyBrush;
    // Format 0 and the known formats are looked up as "{name}:1" or "{name}:0"; a key missing from
    // the palette also gives grey.
    const std::string key = std::string(FormatRow(format).name) + (tinted ? ":1" : ":0");
    const auto& palette = FormatPalette();
    const auto it = palette.find(key);
    return it != palette.end() ? it->second : kNeutralGreyBrush;
}

} // namespace xol
