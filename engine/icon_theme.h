// Freedesktop icon theme lookup: the current theme, its parents,
// "hicolor", then the legacy pixmaps folder; for each name the largest file the chain has,
// preferring a 256-pixel icon, then a scalable one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xol::engine {

struct ThemedIconFile {
    std::string path;
    bool scalable = false;
    int size = 0; // nominal size of its theme folder (0 for pixmaps)
};

// The first of the names (in order) that the theme chain holds. The current theme is
// $XOL_ICON_THEME, else gtk-3.0 settings.ini's gtk-icon-theme-name, else "Adwaita", else "hicolor".
[[nodiscard]] std::optional<ThemedIconFile> FindThemedIcon(const std::vector<std::string>& names, int preferredSize = 256);

} // namespace xol::engine
