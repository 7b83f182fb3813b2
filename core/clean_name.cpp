#include "core/clean_name.h"

#include "core/text.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cwctype>

namespace xol {

std::u16string cleanName(std::u16string name, bool checkInvalid, std::uint8_t maxLength, bool* removedInvalid) {
    if (removedInvalid) *removedInvalid = false;
    // Control characters (line breaks, tabs, ESC, BEL, DEL, C1) never belong in a name: they
    // would end up in file names and, raw, on terminals.
    std::erase_if(name, [](char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
    if (checkInvalid) {
        constexpr std::u16string_view invalid = u"\\/:*?\"<>|";
        const auto before = name.size();
        std::erase_if(name, [&](char16_t c) { return invalid.find(c) != std::u16string_view::npos; });
        if (removedInvalid) *removedInvalid = name.size() != before;
    }
    const auto isSpace = [](char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    const auto first = std::find_if_not(name.begin(), name.end(), isSpace);
    const auto last = std::find_if_not(name.rbegin(), name.rend(), isSpace).base();
    name = (first < last) ? std::u16string(first, last) : std::u16string();
    if (name.find(u"     ") != std::u16string::npos) {
        // Boost.Regex over UTF-8: the pattern only touches ASCII spaces, so the round trip is exact.
        static const boost::regex spaceRun(" {5,}");
        name = FromUtf8(boost::regex_replace(ToUtf8(name), spaceRun, "    "));
    }
    if (name.size() > maxLength) name.resize(maxLength);
    return name;
}

} // namespace xol
