// The look shared by the main view and the editors: their style sheet (panels, list, tree,
// counter buttons, input boxes) and glyph pictures drawn from the embedded icon font.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace xol::ui {

class Look;

[[nodiscard]] QString ViewStyleSheet(const Look& look);
// The glyph centred in a square of `side` pixels; with `tile`, on a rounded tinted tile.
[[nodiscard]] QPixmap GlyphTile(char16_t glyph, int side, const QColor& colour, bool tile = true);

} // namespace xol::ui
