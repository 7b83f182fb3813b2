#include "base64.h"

#include <glib.h>

#include <memory>

namespace xol::engine {
namespace {

struct GFreeDeleter {
    void operator()(void* p) const noexcept { g_free(p); }
};

} // namespace

std::string EncodeBase64(std::string_view bytes) {
    if (bytes.empty()) return {};
    std::unique_ptr<gchar, GFreeDeleter> text(g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
    return text ? std::string(text.get()) : std::string();
}

std::string DecodeBase64(std::string_view text) {
    // Decode in steps of whole quartets without a NUL-terminated copy of the text.
    std::string out;
    out.resize(text.size() / 4 * 3 + 3);
    gint state = 0;
    guint save = 0;
    const gsize length = g_base64_decode_step(text.data(), text.size(), reinterpret_cast<guchar*>(out.data()), &state, &save);
    out.resize(length);
    return out;
}

} // namespace xol::engine
