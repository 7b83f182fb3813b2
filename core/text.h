// Conversion between UTF-8 (8-bit text) and UTF-16 (wide text), and text bounded for messages.
// Invalid input sequences become U+FFFD; empty input gives empty output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xol {

[[nodiscard]] std::string ToUtf8(std::u16string_view wide);
[[nodiscard]] std::u16string FromUtf8(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

// The longest a value is quoted in a message, in characters.
inline constexpr std::size_t kQuotedValueLimit = 200;
// A value from outside as a message quotes it: 'VALUE', or its first `limit` characters (cut
// between two characters) followed by "…' (N bytes)" when it is longer, so a hostile value
// cannot make a message of megabytes. Bytes that are not UTF-8 show as U+FFFD.
[[nodiscard]] std::string QuotedValue(std::string_view utf8, std::size_t limit = kQuotedValueLimit);
// The same cut without quotes, for a text that carries a value (a parser's message):
// "TEXT… (N bytes)" when it is longer than `limit` characters.
[[nodiscard]] std::string ShortText(std::string_view utf8, std::size_t limit = kQuotedValueLimit);

} // namespace xol
