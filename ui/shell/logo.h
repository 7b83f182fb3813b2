// The program's logo as a picture: rendered through the engine when the generation module
// provides it, else drawn here (also the window icon).
#pragma once

#include <QPixmap>

#include <cstdint>
#include <vector>

namespace xol::ui {

[[nodiscard]] QPixmap ProgramLogo(int side);
[[nodiscard]] QPixmap DrawnLogo(int side);
// Encoded bytes (PNG, or a stored icon) as a displayable picture; null when undecodable.
[[nodiscard]] QPixmap PixmapFromBytes(const std::vector<std::uint8_t>& bytes);

} // namespace xol::ui
