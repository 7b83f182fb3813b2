// A group's tree as the library loads it: a group root, folders below it (sub-folders first,
// then templates, in row-id order), and the per-format template counters of the loaded group.
#pragma once

#include "library/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace xol {

enum class NodeKind : std::uint8_t { Group = 0, Folder = 1, Image = 2 };

struct LibraryTreeNode {
    std::variant<XolGroup, XolFolder, XolImage> record;
    std::vector<LibraryTreeNode> children;

    [[nodiscard]] NodeKind kind() const { return static_cast<NodeKind>(record.index()); }
    [[nodiscard]] const std::string& xolId() const {
        return std::visit([](const auto& r) -> const std::string& { return r.xolId; }, record);
    }
    [[nodiscard]] const std::u16string& name() const {
        return std::visit([](const auto& r) -> const std::u16string& { return r.name; }, record);
    }
};

// Counters per format, indexed by the stored number (index 0, none, unused); `all` counts
// every template.
struct FormatCounters {
    std::array<std::uint16_t, kImageFormatCount + 1> perFormat{};
    std::uint16_t all = 0;
    [[nodiscard]] std::uint16_t of(ImageFormat format) const {
        const auto index = static_cast<std::size_t>(format);
        return index < perFormat.size() ? perFormat[index] : 0;
    }
};

} // namespace xol
