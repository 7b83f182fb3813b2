// The program's two looks, dark ("S0", the default) and light ("S1"), as constant data: the
// colours every widget paints with, the palette, the application style sheet (with the button
// styles addressed by their style keys) and the colours behind the "xolColor…"/"xolPb…" keys.
// Which look is applied is the state of a Look (ui/look/look.h), not of this file.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

class QApplication;

namespace xol::ui {

enum class ThemeKind : std::uint8_t { Dark, Light };

struct ThemeColours {
    QColor window;      // behind everything
    QColor surface;     // fields, menus, dialogs
    QColor raised;      // buttons, tool tips
    QColor border;
    QColor text;
    QColor strongText;  // titles
    QColor muted;
    QColor panel, panelBorder;                // the three columns of the main view
    QColor card, cardHover, cardSelected;     // group entries
    QColor badge, badgeText;                  // counters and size badges
    QColor rowHover, rowSelected;             // tree rows
    QColor dropZone, dropBorder, dropHover, dropGlyph;
    QColor field;       // the white (dark) or black (light) the input boxes are tinted with
    QColor folderGlyph, templateGlyph, emptyGlyph;
};

[[nodiscard]] const ThemeColours& ColoursOf(ThemeKind kind);
// "S0" → dark, "S1" → light; nullopt for any other style name.
[[nodiscard]] std::optional<ThemeKind> ThemeForStyle(std::string_view styleName);

// Colour of a palette key ("xolColorRed", "xolPbGreen", …); unknown keys give the gray.
[[nodiscard]] QColor ThemeColour(std::string_view key);
// A format's badge colour as text on the background of `kind` (very light colours darkened on
// the light look, so "JPG" stays readable).
[[nodiscard]] QColor Readable(ThemeKind kind, const QColor& colour);
// Fusion, the look's palette, the style sheet and the UI font, for the whole application.
void ApplyTheme(QApplication& app, ThemeKind kind);
[[nodiscard]] QString AppStyleSheet(const ThemeColours& colours);

} // namespace xol::ui
