/*
 * Maps a generation item to its output path below the output folder. Each folder and template name
 * is cleaned into a single path component by SafePathComponent before it is joined.
 * OutputBaseFolder makes the base from the output folder and group, and OutputPathFor adds the
 * folders and the file name that OutputFileName gives an extension.
 */
#include "generation/output_path.h"

#include "library/image_format.h"

#include "core/text.h"

#include <algorithm>

namespace xol {

namespace {

bool IsDropped(char16_t c) {
    // Characters dropped: both slashes, the C0 controls below 0x20, and DEL together with the C1
    // range 0x7F–0x9F.
    return c == u'/' || c == u'\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Lowering covers ASCII only. The extension side is compared as given, so only a lower-case
// extension can match.
char16_t Lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EndsWithExtension(std::u16string_view name, std::u16string_view ext) {
    // At least one character must come before the dot: "a.png" (5 > 4) matches, while ".png" (4 ≤
    // 4) does not.
    if (ext.empty() || name.size() <= ext.size() + 1) return false;
    const auto tail = name.substr(name.size() - ext.size());
    return name[name.size() - ext.size() - 1] == u'.' &&
           std::equal(tail.begin(), tail.end(), ext.begin(), [](char16_t a, char16_t b) { return Lower(a) == b; });
}

} // namespace

std::optional<std::u16string> SafePathComponent(std::u16string_view name) {
    std::u16string safe(name);
    std::erase_if(safe, IsDropped);
    // When the name is all dots, find_first_not_of gives npos and the whole string is erased.
    // Example: "..x" becomes "x".
    safe.erase(0, safe.find_first_not_of(u'.')); // also "." and ".." (nothing left)
    if (safe.empty()) return std::nullopt;
    return safe;
}

std::optional<std::filesystem::path> OutputBaseFolder(const std::filesystem::path& outputFolder,
                                                      const std::optional<std::u16string>& groupName) {
    if (outputFolder.empty()) return std::nullopt;
    std::filesystem::path base = outputFolder;
    // A trailing separator gives an empty filename, so the parent is taken. A bare root such as
    // "/" has no relative path and is kept.
    if (!base.has_filename() && base.has_relative_path()) base = base.parent_path(); // "out/" is "out"
    if (!groupName) return base;
    const auto group = SafePathComponent(*groupName);
    if (!group) return std::nullopt;
    return base / ToUtf8(*group);
}

std::u16string OutputFileName(std::u16string_view name, std::uint8_t imageFormat) {
    const std::u16string ext = ExtensionForImageFormat(imageFormat);
    std::u16string file(name);
    // Examples with png: "Logo.PNG" stays as it is, "logo" becomes "logo.png", and "logo.jpg"
    // becomes "logo.jpg.png".
    if (EndsWithExtension(name, ext)) return file;
    // Alternative spellings of the same format are kept as well ("photo.jpeg", "scan.tif").
    const auto format = ImageFormatFromStored(imageFormat);
    if ((format == ImageFormat::jpg && EndsWithExtension(name, u"jpeg")) || (format == ImageFormat::tiff && EndsWithExtension(name, u"tif")))
        return file;
    file += u'.';
    file += ext;
    return file;
}

std::optional<std::filesystem::path> OutputPathFor(const std::filesystem::path& base, const GenerationItem& item) {
    std::filesystem::path path = base;
    for (const auto& folder : item.folders) {
        const auto safe = SafePathComponent(folder);
        // A single refused folder name refuses the whole path; the folder is not skipped.
        if (!safe) return std::nullopt;
        path /= ToUtf8(*safe);
    }
    const auto name = SafePathComponent(item.name);
    if (!name) return std::nullopt;
    path /= ToUtf8(OutputFileName(*name, item.imageFormat));
    return path;
}

} // namespace xol
