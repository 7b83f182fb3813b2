/*
 * KeysAsText returns the key itself, converted from UTF-8. FillCounts writes the two counts in
 * decimal over every {0} and then every {1} through Replace.
 */
#include "core/translator.h"

#include "core/text.h"

namespace xol {
namespace {

std::u16string Replace(std::u16string text, std::u16string_view from, const std::u16string& to) {
    // Searching resumes after the inserted text, so "{0}/{0}" filled with 3 gives "3/3".
    for (auto at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::u16string KeysAsText::Text(std::string_view key) const { return FromUtf8(key); }

std::u16string FillCounts(std::u16string text, std::uint64_t first, std::uint64_t second) {
    text = Replace(std::move(text), u"{0}", FromUtf8(std::to_string(first)));
    return Replace(std::move(text), u"{1}", FromUtf8(std::to_string(second)));
}

} // namespace xol
