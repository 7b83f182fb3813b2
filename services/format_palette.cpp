#include "services/format_palette.h"

#include "core/text.h"

#include <array>

namespace xol {
namespace {

struct FormatInfo {
    std::string_view badge;
    std::string_view colour;
    std::uint16_t maxSide;
};

constexpr std::array<FormatInfo, 10> kFormats{{
    {"none", "#FF5F5F5F", 16383},
    {"bmp", "#FF81BC06", 16384},
    {"jpg", "#FFF9E8DA", 24576},
    {"png", "#FF0066CC", 24576},
    {"webp", "#FF00C896", 14000},
    {"avif", "#FF4A90A4", 16384},
    {"tiff", "#FFCC3300", 24576},
    {"ico", "#FFFF9933", 256},
    {"gif", "#FF9B59B6", 16384},
    {"tga", "#FFC08090", 16384},
}};

constexpr std::uint16_t kUnknownMaxSide = 16383;

std::map<std::string, Brush, std::less<>> BuildPalette() {
    std::map<std::string, Brush, std::less<>> palette;
    for (const auto& format : kFormats) {
        const std::string plain(format.colour);
        const std::string tinted = "#21" + plain.substr(3);
        palette.emplace(std::string(format.badge) + ":0", BrushFromColorText(plain).value_or(kNeutralGreyBrush));
        palette.emplace(std::string(format.badge) + ":1", BrushFromColorText(tinted).value_or(kNeutralGreyBrush));
    }
    return palette;
}

} // namespace

std::u16string FormatName(std::uint8_t format) {
    if (format == 0 || format >= kFormats.size()) return {};
    return FromUtf8(kFormats[format].badge);
}

std::string_view FormatBadgeName(std::uint8_t format) {
    return format < kFormats.size() ? kFormats[format].badge : std::string_view{};
}

std::string_view FormatColorText(std::uint8_t format) {
    return format < kFormats.size() ? kFormats[format].colour : std::string_view{};
}

std::uint16_t MaxSide(std::uint8_t format) {
    return format < kFormats.size() ? kFormats[format].maxSide : kUnknownMaxSide;
}

const std::map<std::string, Brush, std::less<>>& FormatPalette() {
    static const auto palette = BuildPalette();
    return palette;
}

Brush FormatBrush(std::uint8_t format, bool tinted) {
    if (format >= kFormats.size()) return kNeutralGreyBrush;
    const std::string key = std::string(kFormats[format].badge) + (tinted ? ":1" : ":0");
    const auto& palette = FormatPalette();
    const auto it = palette.find(key);
    return it != palette.end() ? it->second : kNeutralGreyBrush;
}

} // namespace xol
