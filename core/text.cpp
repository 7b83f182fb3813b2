// UTF-8 ↔ UTF-16 by hand: the standard converters are deprecated and throw on bad input,
// while every caller here wants replacement characters instead. One decoder of UTF-8 serves the
// conversion, the validity test and the quoting of values.
#include "text.h"

#include "core/utf_append.h"

namespace xol {
namespace {

using utf::AppendUtf16;
using utf::AppendUtf8;

constexpr char32_t kReplacement = 0xFFFD;



} // namespace

std::string ToUtf8(std::u16string_view wide) {
    std::string out;
    if (wide.empty()) return out;
    out.reserve(wide.size() * 3);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
                ++i;
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

namespace {

// One code point from `s` at `i`; `length` receives the bytes it took (at least 1). A broken
// sequence gives U+FFFD and consumes the bytes up to where it broke.
char32_t DecodeUtf8(const unsigned char* s, std::size_t n, std::size_t i, std::size_t& length, bool& valid) {
    const unsigned char b = s[i];
    valid = true;
    length = 1;
    if (b < 0x80) return b;
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1F; minimum = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0F; minimum = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; minimum = 0x10000; }
    else { valid = false; return kReplacement; }
    std::size_t j = i + 1;
    int got = 0;
    while (got < extra && j < n && (s[j] & 0xC0) == 0x80) {
        c = (c << 6) | (s[j] & 0x3F);
        ++j;
        ++got;
    }
    if (got < extra || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        // A broken sequence becomes one replacement character; resume after what was consumed.
        valid = false;
        length = (got == 0) ? 1 : j - i;
        return kReplacement;
    }
    length = j - i;
    return c;
}

} // namespace

std::u16string FromUtf8(std::string_view utf8) {
    std::u16string out;
    if (utf8.empty()) return out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t length = 0;
    bool valid = true;
    for (std::size_t i = 0; i < utf8.size(); i += length) AppendUtf16(out, DecodeUtf8(s, utf8.size(), i, length, valid));
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t length = 0;
    bool valid = true;
    for (std::size_t i = 0; i < bytes.size() && valid; i += length) (void)DecodeUtf8(s, bytes.size(), i, length, valid);
    return valid;
}

namespace {

// The first `limit` characters (bytes that are not UTF-8 shown as U+FFFD); `whole` tells whether
// that is all of it.
std::string FirstCharacters(std::string_view utf8, std::size_t limit, bool& whole) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    std::string out;
    std::size_t length = 0, characters = 0, i = 0;
    bool valid = true;
    for (; i < utf8.size() && characters < limit; i += length, ++characters) AppendUtf8(out, DecodeUtf8(s, utf8.size(), i, length, valid));
    whole = i >= utf8.size();
    return out;
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

} // namespace

std::string QuotedValue(std::string_view utf8, std::size_t limit) {
    bool whole = true;
    std::string out = "'" + FirstCharacters(utf8, limit, whole);
    if (whole) return out + "'";
    return out + std::string(kEllipsis) + "' (" + std::to_string(utf8.size()) + " bytes)";
}

std::string ShortText(std::string_view utf8, std::size_t limit) {
    bool whole = true;
    std::string out = FirstCharacters(utf8, limit, whole);
    if (whole) return out;
    return out + std::string(kEllipsis) + " (" + std::to_string(utf8.size()) + " bytes)";
}

} // namespace xol
