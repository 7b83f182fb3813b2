#include "generation_item.h"

#include <array>
#include <cctype>

namespace xol {

namespace {
constexpr std::array<std::u16string_view, 10> kExtensions{u"", u"bmp", u"jpg", u"png", u"webp",
                                                          u"avif", u"tiff", u"ico", u"gif", u"tga"};
} // namespace

std::u16string_view ExtensionForImageFormat(std::uint8_t imageFormat) {
    return imageFormat < kExtensions.size() ? kExtensions[imageFormat] : std::u16string_view{};
}

std::optional<std::uint8_t> ImageFormatFromName(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "jpeg") return 2;
    if (lower == "tif") return 6;
    for (std::uint8_t i = 1; i < kExtensions.size(); ++i) {
        const auto ext = kExtensions[i];
        if (lower.size() == ext.size() && std::equal(lower.begin(), lower.end(), ext.begin())) return i;
    }
    return std::nullopt;
}

std::vector<std::u16string> SplitFolderText(std::u16string_view text) {
    std::vector<std::u16string> parts;
    std::u16string part;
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
