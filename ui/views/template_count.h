// "1 template", "12 templates": a count of image templates in the window's language, one form
// for one and another for every other count. Plain C++.
#pragma once

#include "core/translator.h"

#include <cstdint>
#include <string>

namespace xol::ui {

[[nodiscard]] std::u16string TemplateCountText(const xol::Translator& texts, std::uint64_t count);

} // namespace xol::ui
