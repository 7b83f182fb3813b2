#include "ui/views/name_order.h"

#include <algorithm>

namespace xol::ui {
namespace {
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }
} // namespace

bool NameLess(std::u16string_view a, std::u16string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Lower(x) < Lower(y); });
}

} // namespace xol::ui
