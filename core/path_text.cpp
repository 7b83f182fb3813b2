// UTF-8 is decoded here by hand rather than through core/text.h: this file stands alone (the
// encoders are the header-only core/utf_append.h).
#include "core/path_text.h"
#include "core/utf_append.h"

namespace xol {
namespace {

using utf::AppendUtf16;
using utf::AppendUtf8;

// Valid UTF-8 never decodes to a surrogate, so units U+DC80–U+DCFF cannot collide with decoded
// text.
constexpr char16_t kEscapeBase = 0xDC00; // U+DC80 + byte for the bytes 0x80–0xFF
constexpr char32_t kReplacement = 0xFFFD;

// The length of the well-formed UTF-8 sequence at `i` and its code point; 0 when the byte there
// starts none.
std::size_t Sequence(std::string_view s, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) {
        code = b;
        return 1;
    }
    std::size_t extra = 0;
    char32_t minimum = 0;
    // C0 and C1 are excluded as lead bytes because they could only start overlong forms; F5 and
    // above would exceed U+10FFFF. Bytes E2 82 AC give extra 2 and code 0x20AC.
    if (b >= 0xC2 && b <= 0xDF) { extra = 1; code = b & 0x1F; minimum = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { extra = 2; code = b & 0x0F; minimum = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { extra = 3; code = b & 0x07; minimum = 0x10000; }
    else return 0;
    // The last continuation byte must exist; a lone E2 as the final byte gives 0.
    if (i + extra >= s.size()) return 0; // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes below 0x800), values past U+10FFFF and encoded
    // surrogates such as ED A0 80.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return extra + 1;
}



} // namespace

std::u16string PathTextOfBytes(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        if (const std::size_t length = Sequence(bytes, i, code)) {
            AppendUtf16(text, code);
            i += length;
        } else {
            // A byte that starts no valid sequence becomes one unit, so byte 0xFF becomes U+DCFF;
            // TextPathBytes turns it back into the same byte.
            text += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i]));
            ++i;
        }
    }
    return text;
}

// On POSIX, native() is the path's bytes as the file system holds them.
std::u16string PathText(const std::filesystem::path& path) { return PathTextOfBytes(path.native()); }

std::optional<std::string> TextPathBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A NUL unit cannot be part of a path name.
        if (c == 0) return std::nullopt;
        // A high surrogate followed by a low one is recombined, so D83D DE00 gives U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(bytes, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(c - kEscapeBase);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return std::nullopt;
        } else {
            AppendUtf8(bytes, c);
        }
    }
    return bytes;
}

std::optional<std::filesystem::path> TextPath(std::u16string_view text) {
    auto bytes = TextPathBytes(text);
    if (!bytes) return std::nullopt;
    return std::filesystem::path(std::move(*bytes));
}

// For showing only: each invalid byte becomes U+FFFD, so the result is valid UTF-8 but cannot be
// turned back into the path.
std::string DisplayPath(const std::filesystem::path& path) {
    const std::string_view bytes = path.native();
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = Sequence(bytes, i, code);
        AppendUtf8(shown, length ? code : kReplacement);
        i += length ? length : 1;
    }
    return shown;
}

} // namespace xol
