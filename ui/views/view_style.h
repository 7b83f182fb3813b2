// The look shared by the main view and the editors: their style sheet (panels, list, tree,
// counter buttons, input boxes), glyph pictures drawn from the embedded icon font and the
// palette's brushes as colours.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace xol {
struct Brush;
} // namespace xol

namespace xol::ui {

class Look;

[[nodiscard]] QString ViewStyleSheet(const Look& look);
// The glyph centred in a square of `side` pixels; with `tile`, on a rounded tinted tile.
[[nodiscard]] QPixmap GlyphTile(char16_t glyph, int side, const QColor& colour, bool tile = true);
// A format palette brush (services/format_palette.h) as a colour.
[[nodiscard]] QColor BrushColour(const xol::Brush& brush);

} // namespace xol::ui
