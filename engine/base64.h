// Base64 (standard alphabet) for in-memory sources and outputs, through GLib's codec.
#pragma once

#include <string>
#include <string_view>

namespace xol::engine {

[[nodiscard]] std::string EncodeBase64(std::string_view bytes);
// Characters outside the alphabet are skipped, as GLib does; the result may be empty.
[[nodiscard]] std::string DecodeBase64(std::string_view text);

} // namespace xol::engine
