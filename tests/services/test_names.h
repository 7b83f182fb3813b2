// Readable names for parameterised cases: the index, then the given text with everything that
// is not a letter or digit turned into '_'.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace xol::test {

inline std::string CaseName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index);
    if (!text.empty()) name += '_';
    for (const unsigned char c : text) name += std::isalnum(c) ? static_cast<char>(c) : '_';
    return name;
}

} // namespace xol::test
