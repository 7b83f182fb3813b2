// The order the views list names in: natural order, so "big2" comes before "big10". Runs of
// digits compare by their value; everything else unit by unit, each UTF-16 unit lower-cased in
// the classic locale (only A-Z change); a prefix comes before a longer name.
#pragma once

#include <string_view>

namespace xol::ui {

[[nodiscard]] bool NameLess(std::u16string_view a, std::u16string_view b);

} // namespace xol::ui
