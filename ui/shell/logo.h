// The program's logo as a picture: the engine's rendering when the caller has it (PNG bytes,
// see ShellServices::logoPng), else drawn here (also the window icon).
#pragma once

#include <QPixmap>

#include <cstdint>
#include <vector>

namespace xol::ui {

[[nodiscard]] QPixmap ProgramLogo(int side, const std::vector<std::uint8_t>& png);
[[nodiscard]] QPixmap DrawnLogo(int side);
// Encoded bytes (PNG, or a stored icon) as a displayable picture; null when undecodable.
[[nodiscard]] QPixmap PixmapFromBytes(const std::vector<std::uint8_t>& bytes);

} // namespace xol::ui
