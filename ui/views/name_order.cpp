/*
 * Compares two UTF-16 names in natural order. A digit run facing a digit run is compared by value
 * once its leading zeros are gone. Other units are compared one at a time after lowering A-Z. When
 * one name runs out first, that name sorts first.
 */
#include "ui/views/name_order.h"

#include <cstddef>

namespace xol::ui {
namespace {
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The run of digits starting at `at`, without its leading zeros; `at` moves past the run.
std::u16string_view DigitRun(std::u16string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && Digit(text[at])) ++at;
    std::u16string_view run = text.substr(start, at - start);
    while (run.size() > 1 && run.front() == u'0') run.remove_prefix(1);
    return run;
}
} // namespace

bool NameLess(std::u16string_view a, std::u16string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (Digit(a[i]) && Digit(b[j])) {
            const std::u16string_view x = DigitRun(a, i);
            const std::u16string_view y = DigitRun(b, j);
            // Equal-length runs have no leading zeros, so comparing their text matches comparing
            // their values: "9" < "10" by length, "12" < "19" by units.
            if (x.size() != y.size()) return x.size() < y.size(); // more digits, larger value
            if (x != y) return x < y;
            continue;
        }
        const char16_t x = Lower(a[i]), y = Lower(b[j]);
        if (x != y) return x < y;
        ++i;
        ++j;
    }
    // All units matched so far, so a is less only when it ended while b still has units. That
    // makes "big" < "big2", and equal names are not less.
    return i == a.size() && j < b.size();
}

} // namespace xol::ui
