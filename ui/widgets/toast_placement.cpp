/*
 * Picks a toast's box in its window. It tries the bottom-right corner first, then moves left past
 * every keep-clear box the corner hits, then raises the corner's column above the boxes in it.
 * ClearOf checks each try against every keep-clear box.
 */
#include "ui/widgets/toast_placement.h"

#include <algorithm>

namespace xol::ui {

namespace {
bool ClearOf(const Box& toast, const std::vector<Box>& keepClear) {
    return std::none_of(keepClear.begin(), keepClear.end(), [&](const Box& b) { return toast.Intersects(b); });
}
} // namespace

Box PlaceToast(int windowWidth, int windowHeight, int toastWidth, int toastHeight, int margin,
               const std::vector<Box>& keepClear) {
    const Box corner{windowWidth - toastWidth - margin, windowHeight - toastHeight - margin, toastWidth, toastHeight};
    if (ClearOf(corner, keepClear)) return corner;
    // beside what it would cover, on its left, at the same bottom
    int left = corner.x;
    for (const Box& b : keepClear)
        if (corner.Intersects(b)) left = std::min(left, b.x - margin - toastWidth);
    const Box beside{left, corner.y, toastWidth, toastHeight};
    if (left >= margin && ClearOf(beside, keepClear)) return beside;
    // else above it, at the right
    int top = corner.y;
    for (const Box& b : keepClear)
        if (corner.Intersects(b) || Box{corner.x, 0, toastWidth, windowHeight}.Intersects(b)) top = std::min(top, b.y - margin - toastHeight);
    // Clamped to the margin, so a crowded column can still overlap.
    return {corner.x, std::max(margin, top), toastWidth, toastHeight};
}

} // namespace xol::ui
