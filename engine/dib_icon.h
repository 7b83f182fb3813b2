// Decoding of a device-independent-bitmap icon image (the RT_ICON resource layout: information
// header, palette, bottom-up colour rows of doubled height, then the 1-bit AND mask).
#pragma once

#include "icon_conversion.h"

#include <optional>
#include <string_view>

namespace xol::engine {

// Nullopt for anything it cannot decode (compressed, unknown depth, short data, absurd size).
[[nodiscard]] std::optional<IconPixels> DecodeDibIcon(std::string_view data);

} // namespace xol::engine
