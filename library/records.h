// The library records: groups, folders and image templates (plain value types copied freely),
// the group icon, the image-format enumeration, and the validity test guarding every write.
// Their Boost.Serialization forms live in library/records_serialize.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class imageFormat : std::uint8_t { none = 0, bmp = 1, jpg = 2, png = 3, webp = 4, avif = 5, tiff = 6, ico = 7, gif = 8, tga = 9 };

struct sImageLgt {
    std::string data; // the complete encoded image file
    ::imageFormat imageFormat = ::imageFormat::none;
    bool operator==(const sImageLgt&) const = default;
};

struct XolBase {
    std::uint32_t id = 0;      // row id; 0 for a node never stored
    std::u16string name;
    std::string xolId;         // stable identity, 23 characters
    std::string xolVersion;    // change stamp, 23 characters
    std::string options;       // opaque option bytes
    bool operator==(const XolBase&) const = default;
};

struct XolGroup : XolBase {
    bool hasDudi = false;
    std::u16string description;
    std::uint32_t childrensCount = 0;
    sImageLgt icon;
    bool operator==(const XolGroup&) const = default;
};

struct XolFolder : XolBase {
    std::string groupId;  // owning group when the folder sits directly in a group
    std::string folderId; // parent folder otherwise
    bool operator==(const XolFolder&) const = default;
};

struct XolImage : XolBase {
    std::string groupId;
    std::string folderId;
    std::u16string fullPath;
    bool isFullPath = false;
    bool resizeMode = true;
    bool outSideMode = true;
    std::array<std::uint16_t, 2> size{4096, 4096}; // width, height
    ::imageFormat imageFormat = ::imageFormat::none;
    bool operator==(const XolImage&) const = default;

    [[nodiscard]] std::uint16_t width() const { return size[0]; }
    [[nodiscard]] std::uint16_t height() const { return size[1]; }
};

namespace xol {

inline constexpr std::size_t kNodeIdLength = 23;

// A stored number outside 1..9 reads back as none.
[[nodiscard]] imageFormat ImageFormatFromStored(std::int64_t value);
// Lower-case name ("png"); none and unknown values give an empty name.
[[nodiscard]] std::string_view FormatName(imageFormat format);
// Largest width and height the validity test allows; 0 for none.
[[nodiscard]] std::uint32_t MaxSide(imageFormat format);

[[nodiscard]] bool IsValid(const XolBase& node);
[[nodiscard]] bool IsValid(const XolGroup& group);
[[nodiscard]] bool IsValid(const XolFolder& folder);
[[nodiscard]] bool IsValid(const XolImage& image);

} // namespace xol
