// Background colour text: the engine's "#AARRGGBB" turned into the image library's "#RRGGBBAA".
#pragma once

#include <string>
#include <string_view>

namespace xol::engine {

inline constexpr const char* kInvalidColourText = "Couleur invalide : attendu format #AARRGGBB";

// Moves the alpha pair behind the blue pair. Anything but nine characters starting with '#'
// throws std::invalid_argument(kInvalidColourText); the digits themselves are not checked here.
[[nodiscard]] std::string LibraryColourText(std::string_view argb);

// True when the background is to be left alone: at least three characters beginning with "#00".
[[nodiscard]] bool IsClearBackground(std::string_view argb) noexcept;

} // namespace xol::engine
