// Small text helpers of the option parsers (template and group options): ASCII case folding and
// trimming of the text forms that flags, set files and editor fields give.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace xol {

[[nodiscard]] inline std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

[[nodiscard]] inline std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

} // namespace xol
