// The named cursor table: "arrow", "hand", "cross", "sizeAll" and "wait" mapped to Qt's
// cursor shapes, filled once; interactive elements look their cursor up by name.
#pragma once

#include <Qt>

#include <optional>
#include <string_view>

namespace xol::ui {

// Empty for an unknown name.
[[nodiscard]] std::optional<Qt::CursorShape> NamedCursor(std::string_view name);
[[nodiscard]] std::size_t CursorCount();

} // namespace xol::ui
