/*
 * Checks names and template sizes typed on the command line. CheckName cleans a typed name to the
 * file-name rules, marks whether cleaning changed it, and sets an error when the result is empty
 * or is "." or "..". CheckTemplateSize tests each side against the smallest side and the largest
 * side that EditorMaxSide gives for the format.
 */
#include "cli/editor_rules.h"

#include "cli/value_parsers.h"
#include "core/clean_name.h"
#include "core/text.h"

namespace xol::cli {

NameCheck CheckName(std::string_view typed, NameKind kind) {
    NameCheck check;
    // Only templates use the image-name limit; groups and folders both use the group-name limit.
    const std::uint8_t limit = kind == NameKind::Template ? kImageNameLimit : kGroupNameLimit;
    const std::u16string original = FromUtf8(typed);
    bool removedInvalid = false;
    check.name = cleanNameQuiet(original, true, limit, &removedInvalid);
    // adjusted is set whenever cleaning changed anything, even if the cleaned name is valid, so a
    // caller can report that the name differs from what was typed.
    check.adjusted = check.name != original;
    const char* what = kind == NameKind::Group ? "group" : kind == NameKind::Folder ? "folder" : "template";
    if (check.name.empty()) {
        check.error = std::string(what) + " name '" + std::string(typed) + "' is empty once cleaned (1 to " +
                      std::to_string(limit) + " characters, none of \\ / : * ? \" < > |)";
    } else if (check.name == u"." || check.name == u"..") {
        check.error = std::string(what) + " name '" + ToUtf8(check.name) + "' cannot be used as a file name";
    }
    return check;
}

// Each format code has its own largest side; ico allows only 256, and a code outside 1 to 9 gets
// 16383.
std::uint16_t EditorMaxSide(std::uint8_t imageFormat) {
    switch (imageFormat) {
    case 1: return 16384; // bmp
    case 2: return 24576; // jpg
    case 3: return 24576; // png
    case 4: return 14000; // webp
    case 5: return 16384; // avif
    case 6: return 24576; // tiff
    case 7: return 256;   // ico
    case 8: return 16384; // gif
    case 9: return 16384; // tga
    default: return 16383;
    }
}

std::string CheckTemplateSize(std::uint8_t imageFormat, std::uint16_t width, std::uint16_t height) {
    const std::uint16_t largest = EditorMaxSide(imageFormat);
    const std::string format(ImageFormatName(imageFormat));
    const auto side = [&](const char* name, std::uint16_t value) -> std::string {
        if (value < kSmallestSide)
            return std::string(name) + " " + std::to_string(value) + " is below the smallest side " + std::to_string(kSmallestSide);
        if (value > largest)
            return std::string(name) + " " + std::to_string(value) + " is above the largest side " + std::to_string(largest) +
                   " for " + format;
        return {};
    };
    // Width is tested first, so when both sides are out of range only the width's message comes
    // back; an empty string means both sides fit.
    if (auto why = side("width", width); !why.empty()) return why;
    return side("height", height);
}

} // namespace xol::cli
