/*
 * Looks up Qt cursor shapes by name in a table built on first use.
 */
#include "ui/platform/cursors.h"

#include <string>
#include <unordered_map>

namespace xol::ui {
namespace {
const std::unordered_map<std::string, Qt::CursorShape>& Table() {
    static const std::unordered_map<std::string, Qt::CursorShape> table{
        {"arrow", Qt::ArrowCursor},
        {"hand", Qt::PointingHandCursor},
        {"cross", Qt::CrossCursor},
        {"sizeAll", Qt::SizeAllCursor},
        {"wait", Qt::WaitCursor},
    };
    return table;
}
} // namespace

std::optional<Qt::CursorShape> NamedCursor(std::string_view name) {
    // The view is copied into a std::string because the map is keyed by std::string.
    const auto it = Table().find(std::string(name));
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

std::size_t CursorCount() { return Table().size(); }

} // namespace xol::ui
