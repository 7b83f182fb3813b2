#include "core/clean_name.h"

#include "core/text.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <array>
#include <cwctype>
#include <utility>

namespace xol {

namespace {

// The format characters (general category Cf) of Unicode 15, as ranges.
constexpr std::array<std::pair<char32_t, char32_t>, 21> kFormatCharacters{{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

bool IsFormatCharacter(char32_t c) {
    return std::any_of(kFormatCharacters.begin(), kFormatCharacters.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool IsNonCharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

// Drops every code point `drop` names, and unpaired surrogates.
template <class Drop>
void DropCodePoints(std::u16string& name, Drop drop) {
    std::u16string kept;
    kept.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            if (!drop(c)) kept.append(name, i, 2);
            ++i;
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            if (!drop(unit)) kept += unit;
        }
    }
    name = std::move(kept);
}

bool IsSpace(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

void Trim(std::u16string& name) {
    const auto first = std::find_if_not(name.begin(), name.end(), IsSpace);
    const auto last = std::find_if_not(name.rbegin(), name.rend(), IsSpace).base();
    name = (first < last) ? std::u16string(first, last) : std::u16string();
}

} // namespace

bool IsDroppedFromNames(char32_t c) {
    // Control characters (line breaks, tabs, ESC, BEL, DEL, C1) and the Unicode line breaks would
    // end up in file names and, raw, on terminals; format characters reorder or hide text (a
    // right-to-left override makes "gpj.exe" read "exe.jpg"); non-characters are refused by
    // XML readers.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || IsFormatCharacter(c) ||
           IsNonCharacter(c);
}

std::u16string cleanName(std::u16string name, bool checkInvalid, std::uint8_t maxLength, bool* removedInvalid) {
    if (removedInvalid) *removedInvalid = false;
    DropCodePoints(name, IsDroppedFromNames);
    if (checkInvalid) {
        constexpr std::u16string_view invalid = u"\\/:*?\"<>|";
        const auto before = name.size();
        std::erase_if(name, [&](char16_t c) { return invalid.find(c) != std::u16string_view::npos; });
        bool removed = name.size() != before;
        // A leading dot makes a hidden file, however many spaces come first.
        Trim(name);
        while (!name.empty() && name.front() == u'.') {
            name.erase(0, 1);
            Trim(name);
            removed = true;
        }
        if (removedInvalid) *removedInvalid = removed;
    }
    Trim(name);
    if (name.find(u"     ") != std::u16string::npos) {
        // Boost.Regex over UTF-8: the pattern only touches ASCII spaces, so the round trip is exact.
        static const boost::regex spaceRun(" {5,}");
        name = FromUtf8(boost::regex_replace(ToUtf8(name), spaceRun, "    "));
    }
    if (name.size() > maxLength) {
        std::size_t cut = maxLength;
        if (cut > 0 && name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF) --cut; // never half a pair
        name.resize(cut);
        Trim(name);
    }
    return name;
}

} // namespace xol
