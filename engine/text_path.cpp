/*
 * Path conversions forward to core's lossless functions. Library text is repaired and then widened
 * to UTF-16.
 */
#include "text_path.h"

#include "core/path_text.h"

#include <glib.h>

#include <memory>

namespace xol::engine {

std::optional<std::string> PathToUtf8(const std::u16string& path) { return xol::TextPathBytes(path); }

std::u16string PathToUtf16(const std::string& bytes) { return xol::PathTextOfBytes(bytes); }

std::u16string TextToUtf16(const std::string& text) {
    // Invalid UTF-8 becomes U+FFFD, so the conversion below finds nothing to reject. `written`
    // counts UTF-16 units.
    std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), &g_free);
    if (!valid) return {};
    glong written = 0;
    std::unique_ptr<gunichar2, decltype(&g_free)> wide(g_utf8_to_utf16(valid.get(), -1, nullptr, &written, nullptr), &g_free);
    if (!wide) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(wide.get()), static_cast<std::size_t>(written));
}

} // namespace xol::engine
