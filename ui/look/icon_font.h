// The embedded "fas" icon font (Font Awesome from Debian's fonts-font-awesome, compiled into
// the program as a Qt resource) and the glyph text of a family/code-point pair.
#pragma once

#include <QFont>
#include <QString>

namespace xol::ui {

// Loads the embedded font once; the family name, empty when it could not be loaded.
QString IconFontFamily();
[[nodiscard]] QFont IconFont(int pixelSize);
// A style sheet that draws a label in the icon font at that size and colour.
[[nodiscard]] QString IconStyleSheet(int pixelSize, const QString& colour);
// The nearest glyph of the embedded font for a code point the font lacks (identity otherwise).
[[nodiscard]] char16_t NearestGlyph(char16_t codePoint);

} // namespace xol::ui
