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

} // namespace xol::engine
