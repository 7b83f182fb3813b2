// How the main view shares its width: the groups and the source panels grow with the window
// within their bounds, and the tree in the middle takes the rest, so it is the tree that gains
// the most at large sizes and loses the least at small ones. Plain C++.
#pragma once

namespace xol::ui {

struct SideWidths {
    int groups = 0;
    int source = 0;
};

// The widths of the two side panels in a view `viewWidth` wide.
[[nodiscard]] SideWidths SideColumnWidths(int viewWidth);

} // namespace xol::ui
