// Where a toast goes in its window: at the bottom right, unless that covers what must stay in
// reach (the primary action: Generate, Clear and the source's lines); then beside it on the left,
// or above it where the left has no room. Plain C++.
#pragma once

#include <vector>

namespace xol::ui {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool Intersects(const Box& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// The toast's top-left corner in a window of `windowWidth` × `windowHeight`, `margin` from its
// edges, clear of every box of `keepClear` when the window has room for that.
[[nodiscard]] Box PlaceToast(int windowWidth, int windowHeight, int toastWidth, int toastHeight, int margin,
                             const std::vector<Box>& keepClear);

} // namespace xol::ui
