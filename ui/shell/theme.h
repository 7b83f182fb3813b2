// The program's dark look: the palette, the application style sheet (with the button styles
// addressed by their style keys) and the colours behind the "xolColor…"/"xolPb…" keys.
#pragma once

#include <QColor>
#include <QString>

#include <string_view>

class QApplication;

namespace xol::ui {

// Colour of a palette key ("xolColorRed", "xolPbGreen", …); unknown keys give the gray.
[[nodiscard]] QColor ThemeColour(std::string_view key);
// Fusion, the dark palette, the style sheet and the UI font.
void ApplyDarkTheme(QApplication& app);
[[nodiscard]] QString DarkStyleSheet();

namespace theme {
inline const QColor kWindow{0x16, 0x16, 0x18};
inline const QColor kSurface{0x20, 0x20, 0x22};
inline const QColor kRaised{0x2A, 0x2A, 0x2D};
inline const QColor kBorder{0x34, 0x34, 0x38};
inline const QColor kText{0xEC, 0xEC, 0xEE};
inline const QColor kMuted{0x9A, 0x9A, 0xA2};
} // namespace theme

} // namespace xol::ui
