/*
 * Keeps every format fact in constexpr rows whose position follows the stored number, checks that
 * layout at compile time and builds the label order at compile time too. Lookups scan the rows
 * linearly and fall back to the none row for anything unknown, so callers always get a row.
 */
#include "library/image_format.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace xol {
namespace {

constexpr std::uint16_t kNoFormatEditorMax = 16383;

constexpr ImageFormatRow kNone{ImageFormat::none, "none", "", "#FF5F5F5F", 0, kNoFormatEditorMax, false};

// The editor limits are lower than what the validity test stores: they keep the encode within
// what each coder handles comfortably on a desktop (WEBP's own limit is 16383).
constexpr std::array<ImageFormatRow, kImageFormatCount> kRows{{
    {ImageFormat::bmp, "bmp", "BMP", "#FF81BC06", 32768, 16384, false},
    {ImageFormat::jpg, "jpg", "JPG", "#FFF9E8DA", 32768, 24576, false},
    {ImageFormat::png, "png", "PNG", "#FF0066CC", 32768, 24576, true},
    {ImageFormat::webp, "webp", "WEBP", "#FF00C896", 16383, 14000, true},
    {ImageFormat::avif, "avif", "AVIF", "#FF4A90A4", 32768, 16384, true},
    {ImageFormat::tiff, "tiff", "TIFF", "#FFCC3300", 32768, 24576, true},
    {ImageFormat::ico, "ico", "ICO", "#FFFF9933", 256, 256, true},
    {ImageFormat::gif, "gif", "GIF", "#FF9B59B6", 32768, 16384, true},
    {ImageFormat::tga, "tga", "TGA", "#FFC08090", 32768, 16384, true},
    // Apple icon file: its largest element is 1024 × 1024 (512 pt at twice the scale).
    {ImageFormat::icns, "icns", "ICNS", "#FF607D8B", 1024, 1024, true},
}};

// SortedByLabel indexes kRows by stored number minus one, so a row added out of place must fail
// the build rather than mislabel formats.
constexpr bool RowsInStoredOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (static_cast<std::size_t>(kRows[i].format) != i + 1) return false;
    return true;
}
static_assert(RowsInStoredOrder(), "one row per stored number, in stored order from 1");

constexpr std::array<ImageFormat, kRows.size()> SortedByLabel() {
    std::array<ImageFormat, kRows.size()> order{};
    for (std::size_t i = 0; i < kRows.size(); ++i) order[i] = kRows[i].format;
    // Each pass moves the new entry left while its label compares smaller, so "AVIF" ends before
    // "BMP".
    for (std::size_t i = 1; i < order.size(); ++i) // insertion sort: constexpr and tiny
        for (std::size_t j = i; j > 0; --j) {
            // Stored number minus one is the row index, which the static_assert guarantees.
            const auto& a = kRows[static_cast<std::size_t>(order[j - 1]) - 1].label;
            const auto& b = kRows[static_cast<std::size_t>(order[j]) - 1].label;
            if (b < a) std::swap(order[j - 1], order[j]);
        }
    return order;
}
constexpr auto kByLabel = SortedByLabel();

} // namespace

std::span<const ImageFormat> ImageFormatsByLabel() { return kByLabel; }

std::span<const ImageFormatRow> ImageFormatRows() { return kRows; }

// Stored 0, or any number above the last row, matches nothing and gives kNone.
const ImageFormatRow& FormatRow(std::uint8_t stored) {
    for (const auto& row : kRows)
        if (static_cast<std::uint8_t>(row.format) == stored) return row;
    return kNone;
}

const ImageFormatRow& FormatRow(ImageFormat format) { return FormatRow(static_cast<std::uint8_t>(format)); }

bool IsKnownFormat(std::uint8_t stored) { return FormatRow(stored).format != ImageFormat::none; }

ImageFormat ImageFormatFromStored(std::int64_t value) {
    // The range check comes before narrowing: 259 would otherwise wrap to 3 and read as png.
    if (value < 0 || value > 255) return ImageFormat::none;
    return FormatRow(static_cast<std::uint8_t>(value)).format;
}

std::optional<ImageFormat> ImageFormatFromName(std::string_view name) {
    std::string key;
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only one dot is dropped, so "..png" stays ".png" and matches nothing.
    if (!key.empty() && key.front() == '.') key.erase(0, 1);
    if (key == "jpeg") key = "jpg";
    if (key == "tif") key = "tiff";
    // kNone is not among kRows, so "none" gives nothing.
    for (const auto& row : kRows)
        if (row.name == key) return row.format;
    return std::nullopt;
}

} // namespace xol
