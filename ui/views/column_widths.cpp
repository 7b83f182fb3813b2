#include "ui/views/column_widths.h"

#include <algorithm>

namespace xol::ui {

SideWidths SideColumnWidths(int viewWidth) {
    // 17 % and 19 % of the width, between a width that keeps their texts readable and one past
    // which a larger panel shows nothing more
    return {std::clamp(viewWidth * 17 / 100, 170, 330), std::clamp(viewWidth * 19 / 100, 190, 380)};
}

} // namespace xol::ui
