// The library records: groups, folders and image templates (plain value types copied freely),
// the group icon, the image-format enumeration, and the validity test guarding every write.
// Their Boost.Serialization forms live in library/records_serialize.h.
#pragma once

#include "library/image_format.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>


namespace xol {

// A group icon's picture bytes may not pass this (the group editor keeps a PNG made at the icon's
// display size, a few KiB): the import refuses a larger one and a stored one is read no further.
inline constexpr std::size_t kIconLimit = 16u * 1024u * 1024u;

struct sImageLgt {
    std::string data; // the complete encoded image file
    ImageFormat imageFormat = ImageFormat::none;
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
    ImageFormat imageFormat = ImageFormat::none;
    bool operator==(const XolImage&) const = default;

    [[nodiscard]] std::uint16_t width() const { return size[0]; }
    [[nodiscard]] std::uint16_t height() const { return size[1]; }
};

inline constexpr std::size_t kNodeIdLength = 23;

// Lower-case name ("png"); none and unknown values give an empty name.
[[nodiscard]] std::string_view FormatName(ImageFormat format);

[[nodiscard]] bool IsValid(const XolBase& node);
[[nodiscard]] bool IsValid(const XolGroup& group);
[[nodiscard]] bool IsValid(const XolFolder& folder);
[[nodiscard]] bool IsValid(const XolImage& image);

} // namespace xol
