/*
 * Turns a stored format number into a file extension and splits a folder text into its parts.
 */
#include "generation/generation_item.h"

#include "core/text.h"
#include "library/image_format.h"


namespace xol {

std::u16string ExtensionForImageFormat(std::uint8_t imageFormat) {
    return IsKnownFormat(imageFormat) ? FromUtf8(FormatRow(imageFormat).name) : std::u16string{};
}

std::vector<std::u16string> SplitFolderText(std::u16string_view text) {
    std::vector<std::u16string> parts;
    std::u16string part;
    // Either slash ends a part, and empty parts are dropped, so "/a//b\" gives {"a", "b"}.
    for (char16_t c : text) {
        if (c == u'/' || c == u'\\') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

} // namespace xol
