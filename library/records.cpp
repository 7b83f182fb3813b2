#include "library/records.h"

namespace xol {

imageFormat ImageFormatFromStored(std::int64_t value) {
    return value >= 1 && value <= 9 ? static_cast<imageFormat>(value) : imageFormat::none;
}

std::string_view FormatName(imageFormat format) {
    switch (format) {
    case imageFormat::bmp: return "bmp";
    case imageFormat::jpg: return "jpg";
    case imageFormat::png: return "png";
    case imageFormat::webp: return "webp";
    case imageFormat::avif: return "avif";
    case imageFormat::tiff: return "tiff";
    case imageFormat::ico: return "ico";
    case imageFormat::gif: return "gif";
    case imageFormat::tga: return "tga";
    default: return {};
    }
}

std::uint32_t MaxSide(imageFormat format) {
    switch (format) {
    case imageFormat::none: return 0;
    case imageFormat::webp: return 16383;
    case imageFormat::ico: return 256;
    default: return static_cast<std::uint8_t>(format) <= 9 ? 32768 : 0;
    }
}

bool IsValid(const XolBase& node) {
    return !node.name.empty() && node.xolId.size() == kNodeIdLength && node.xolVersion.size() == kNodeIdLength;
}

bool IsValid(const XolGroup& group) {
    if (!IsValid(static_cast<const XolBase&>(group))) return false;
    if (group.hasDudi) return group.icon.imageFormat != imageFormat::none && !group.icon.data.empty();
    return group.icon.imageFormat == imageFormat::none && group.icon.data.empty();
}

bool IsValid(const XolFolder& folder) {
    return IsValid(static_cast<const XolBase&>(folder)) && (!folder.groupId.empty() || !folder.folderId.empty());
}

bool IsValid(const XolImage& image) {
    if (!IsValid(static_cast<const XolBase&>(image))) return false;
    const auto raw = static_cast<std::uint8_t>(image.imageFormat);
    if (raw < 1 || raw > 9) return false;
    const std::uint32_t limit = MaxSide(image.imageFormat);
    for (const auto side : image.size)
        if (side < 4 || side > limit) return false;
    return !image.groupId.empty() || !image.folderId.empty();
}

} // namespace xol
