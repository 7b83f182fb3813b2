#include "text_path.h"

#include <glib.h>

#include <memory>

namespace xol::engine {

std::optional<std::string> PathToUtf8(const std::u16string& path) {
    if (path.find(u'\0') != std::u16string::npos) return std::nullopt;
    glong written = 0;
    std::unique_ptr<gchar, decltype(&g_free)> text(
        g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(path.data()), static_cast<glong>(path.size()), nullptr, &written, nullptr),
        &g_free);
    if (!text) return std::nullopt;
    return std::string(text.get(), static_cast<std::size_t>(written));
}

std::u16string TextToUtf16(const std::string& text) {
    std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), &g_free);
    if (!valid) return {};
    glong written = 0;
    std::unique_ptr<gunichar2, decltype(&g_free)> wide(g_utf8_to_utf16(valid.get(), -1, nullptr, &written, nullptr), &g_free);
    if (!wide) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(wide.get()), static_cast<std::size_t>(written));
}

} // namespace xol::engine
