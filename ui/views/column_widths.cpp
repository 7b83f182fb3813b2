#include "ui/views/column_widths.h"

#include <algorithm>

namespace xol::ui {

SideWidths SideColumnWidths(int viewWidth) {
    // a fifth of the width each, between a width that keeps their texts readable and one past
    // which a larger panel shows nothing more
    return {std::clamp(viewWidth / 5, 170, 340), std::clamp(viewWidth / 5, 190, 380)};
}

} // namespace xol::ui
