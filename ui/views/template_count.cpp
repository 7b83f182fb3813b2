/*
 * A count of 1 takes the singular message; every other count, 0 included, takes the plural.
 */
#include "ui/views/template_count.h"

namespace xol::ui {

std::u16string TemplateCountText(const xol::Translator& texts, std::uint64_t count) {
    return xol::FillCounts(texts.Text(count == 1 ? "templateCountOne" : "templateCountMany"), count);
}

} // namespace xol::ui
