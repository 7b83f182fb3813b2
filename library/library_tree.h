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

// Counters per format: index 1..9 by imageFormat, index 0 unused; `all` counts every template.
struct FormatCounters {
    std::array<std::uint16_t, 10> perFormat{};
    std::uint16_t all = 0;
    [[nodiscard]] std::uint16_t of(imageFormat format) const { return perFormat[static_cast<std::uint8_t>(format) % 10]; }
};

} // namespace xol
