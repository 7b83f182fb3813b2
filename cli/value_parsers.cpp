/*
 * Parses the command line's typed values into the engine's numbers; each parser returns a Parsed
 * holding either a value or a message quoting the refused text. Sizes take the most work:
 * ParseSize splits at the separator, reads each side with ParseSide, and checks it against the
 * caller's SideRange and then against the default one, so the result always fits 16 bits. Format
 * names, choice lists and side limits come from the image format table through FormatRow and
 * ImageFormatRows.
 */
#include "cli/value_parsers.h"

#include "library/image_format.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>

namespace xol::cli {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr std::uint32_t kLargestTarget = 65535; // the engine's 16-bit target sides
constexpr std::uint32_t kSmallestTemplateSide = 4;

std::optional<std::uint32_t> ParseSide(std::string_view digits) {
    // Nine digits at most keep every accepted value below one billion, inside uint32, so
    // from_chars cannot overflow here. An empty side, such as the height of "256x", is refused.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars takes no sign or leading space, and the end check refuses trailing text such as
    // "12px".
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Why a side is out of range, empty when it is within.
std::string SideRefusal(const char* name, std::uint32_t value, const SideRange& range) {
    if (value < range.smallest)
        return std::string(name) + " " + std::to_string(value) + " is below the smallest side " + std::to_string(range.smallest);
    if (value > range.largest)
        return std::string(name) + " " + std::to_string(value) + " is above the largest side " + std::to_string(range.largest) +
               (range.format.empty() ? std::string() : " for " + range.format);
    return {};
}

} // namespace

SideRange TemplateSides(std::uint8_t imageFormat) {
    return {kSmallestTemplateSide, FormatRow(imageFormat).editorMaxSide, std::string(ImageFormatName(imageFormat))};
}

SideRange FormatSides(std::uint8_t imageFormat) {
    // An unknown format gets the engine's whole range, and a known format's limit is still capped
    // at 65535.
    const std::uint32_t largest = IsKnownFormat(imageFormat) ? FormatRow(imageFormat).storedMaxSide : kLargestTarget;
    return {1, std::min(largest, kLargestTarget), std::string(ImageFormatName(imageFormat))};
}

Parsed<PixelSize> ParseSize(std::string_view text, const SideRange& range) {
    Parsed<PixelSize> result;
    std::size_t sep = std::string_view::npos, sepLength = 1;
    // These two bytes are the UTF-8 form of '×'; when one is present it wins over any 'x', and the
    // height starts two bytes after it. "256x128" splits at 3 into "256" and "128".
    if (const auto times = text.find("\xC3\x97"); times != std::string_view::npos) {
        sep = times;
        sepLength = 2;
    } else {
        sep = text.find_first_of("xX");
    }
    if (sep == std::string_view::npos) {
        result.error = "size " + QuotedValue(text) + " is not of the form WxH (for example 256x256)";
        return result;
    }
    const auto width = ParseSide(text.substr(0, sep));
    const auto height = ParseSide(text.substr(sep + sepLength));
    if (!width || !height) {
        result.error = "size " + QuotedValue(text) + " needs a width and a height in whole pixels (WxH)";
        return result;
    }
    for (const auto& [name, value] : {std::pair{"width", *width}, std::pair{"height", *height}}) {
        if (auto why = SideRefusal(name, value, range); !why.empty()) {
            result.error = "size " + QuotedValue(text) + ": " + why;
            return result;
        }
    }
    // The default range is 1..65535, so even a caller range whose largest side exceeds 16 bits
    // cannot let the casts below truncate.
    const SideRange target; // whatever the range, a side must fit the engine's target
    for (const auto& [name, value] : {std::pair{"width", *width}, std::pair{"height", *height}}) {
        if (auto why = SideRefusal(name, value, target); !why.empty()) {
            result.error = "size " + QuotedValue(text) + ": " + why;
            return result;
        }
    }
    result.value = PixelSize{static_cast<std::uint16_t>(*width), static_cast<std::uint16_t>(*height)};
    return result;
}

Parsed<std::uint8_t> ParseImageFormat(std::string_view name) {
    Parsed<std::uint8_t> result;
    if (const auto format = ImageFormatFromName(name)) {
        result.value = static_cast<std::uint8_t>(*format);
        return result;
    }
    result.error = "unknown format '" + std::string(name) + "' (choose " + ImageFormatChoices() + ")";
    return result;
}

std::string_view ImageFormatName(std::uint8_t imageFormat) {
    return IsKnownFormat(imageFormat) ? FormatRow(imageFormat).name : std::string_view{};
}

std::string ImageFormatChoices() {
    std::string choices;
    // Names are joined with '|' in the table's row order, with no leading separator.
    for (const auto& row : ImageFormatRows()) choices += (choices.empty() ? "" : "|") + std::string(row.name);
    return choices;
}

std::string FormatSideLimits() {
    // "ico 256, webp 14000, avif/bmp/gif/tga 16384, jpg/png/tiff 24576": formats sharing a limit
    // are listed together, smallest limit first.
    std::map<std::uint16_t, std::string> byLimit;
    for (const auto format : ImageFormatsByLabel()) {
        // std::map keeps the limits in ascending order, and within one limit the names follow
        // ImageFormatsByLabel's order.
        auto& names = byLimit[FormatRow(format).editorMaxSide];
        names += (names.empty() ? "" : "/") + std::string(FormatRow(format).name);
    }
    std::string text;
    for (const auto& [limit, names] : byLimit) text += (text.empty() ? "" : ", ") + names + " " + std::to_string(limit);
    return text;
}

Parsed<std::uint8_t> ParseFitMode(std::string_view name) {
    Parsed<std::uint8_t> result;
    // Matching ignores case, but the message quotes the name as it was typed.
    const std::string key = Lower(name);
    if (key == "none") result.value = 0;
    else if (key == "aspect") result.value = 1;
    else if (key == "resize") result.value = 2;
    else result.error = "unknown fit '" + std::string(name) + "' (choose none|aspect|resize)";
    return result;
}

Parsed<std::string> ParseColour(std::string_view text) {
    Parsed<std::string> result;
    // Nine characters means the hash and eight digits. The text is kept as typed, in upper or
    // lower case.
    bool ok = text.size() == 9 && text.front() == '#';
    for (std::size_t i = 1; ok && i < text.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    if (ok) result.value = std::string(text);
    else result.error = "colour '" + std::string(text) + "' is not of the form #AARRGGBB";
    return result;
}

} // namespace xol::cli
