/*
 * Validity tests for records: every kind needs a non-empty name and ids of exactly kNodeIdLength
 * characters, and each kind adds its own rules.
 */
#include "library/records.h"

namespace xol {

std::string_view FormatName(ImageFormat format) {
    return IsKnownFormat(static_cast<std::uint8_t>(format)) ? FormatRow(format).name : std::string_view{};
}

bool IsValid(const XolBase& node) {
    return !node.name.empty() && node.xolId.size() == kNodeIdLength && node.xolVersion.size() == kNodeIdLength;
}

bool IsValid(const XolGroup& group) {
    if (!IsValid(static_cast<const XolBase&>(group))) return false;
    // The icon must agree with hasDudi: with it, both a format and bytes; without it, neither.
    if (group.hasDudi) return group.icon.imageFormat != xol::ImageFormat::none && !group.icon.data.empty();
    return group.icon.imageFormat == xol::ImageFormat::none && group.icon.data.empty();
}

bool IsValid(const XolFolder& folder) {
    return IsValid(static_cast<const XolBase&>(folder)) && (!folder.groupId.empty() || !folder.folderId.empty());
}

bool IsValid(const XolImage& image) {
    if (!IsValid(static_cast<const XolBase&>(image))) return false;
    const auto& format = FormatRow(image.imageFormat);
    // An image whose format row is none is invalid, and each side must lie between 4 and that
    // row's stored maximum.
    if (format.format == ImageFormat::none) return false;
    const std::uint32_t limit = format.storedMaxSide;
    for (const auto side : image.size)
        if (side < 4 || side > limit) return false;
    // Both images and folders need at least one parent id, a group or a folder.
    return !image.groupId.empty() || !image.folderId.empty();
}

} // namespace xol
