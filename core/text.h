// Conversion between UTF-8 (8-bit text) and UTF-16 (wide text).
// Invalid input sequences become U+FFFD; empty input gives empty output.
#pragma once

#include <string>
#include <string_view>

namespace xol {

[[nodiscard]] std::string ToUtf8(std::u16string_view wide);
[[nodiscard]] std::u16string FromUtf8(std::string_view utf8);

} // namespace xol
