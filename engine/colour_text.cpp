/*
 * Reorders the engine's "#AARRGGBB" text, so "#80FF0000" becomes "#FF000080", and recognises a
 * clear background by its zero alpha pair.
 */
#include "colour_text.h"

#include <stdexcept>

namespace xol::engine {

std::string LibraryColourText(std::string_view argb) {
    if (argb.size() != 9 || argb.front() != '#') throw std::invalid_argument(kInvalidColourText);
    std::string rgba = "#";
    rgba.append(argb.substr(3, 6));
    rgba.append(argb.substr(1, 2));
    return rgba;
}

bool IsClearBackground(std::string_view argb) noexcept { return argb.size() >= 3 && argb.starts_with("#00"); }

} // namespace xol::engine
