/*
 * Holds the constant colour tables of the dark and light looks and turns them into the
 * application's appearance. ColoursOf picks a table. AppStyleSheet fills a style-sheet template by
 * replacing @name@ tokens with that table's colours and the look's sheet-only shades. ApplyTheme
 * sets the Fusion style, a palette from the same table, a separate palette for tick boxes and
 * option buttons, the font and finally the style sheet. The light shades are chosen only when the
 * table passed in is kLight itself, because the choice compares addresses.
 */
#include "ui/look/theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

#include <array>
#include <utility>

namespace xol::ui {
namespace {

// Designated initialisers must follow the member order of ThemeColours, so a new colour goes in
// the same place in both tables.
const ThemeColours kDark{
    .window = {0x16, 0x16, 0x18},
    .surface = {0x20, 0x20, 0x22},
    .raised = {0x2A, 0x2A, 0x2D},
    .border = {0x34, 0x34, 0x3A},
    .text = {0xEC, 0xEC, 0xEE},
    .strongText = {0xF4, 0xF4, 0xF6},
    .muted = {0x9A, 0x9A, 0xA2},
    .panel = {0x1C, 0x1C, 0x1F},
    .panelBorder = {0x2A, 0x2A, 0x2E},
    .card = {0x1D, 0x1D, 0x20},
    .cardHover = {0x25, 0x25, 0x29},
    .cardSelected = {0x24, 0x33, 0x4A},
    .badge = {0x2C, 0x2C, 0x31},
    .badgeText = {0xC4, 0xC4, 0xCA},
    .rowHover = {0x24, 0x24, 0x28},
    .rowSelected = {0x24, 0x30, 0x44},
    .dropZone = {0x1B, 0x1B, 0x1E},
    .dropBorder = {0x20, 0x20, 0x20},
    .dropHover = {0x26, 0x26, 0x26},
    .dropGlyph = {0xB8, 0xC8, 0xE8},
    .field = {0xFF, 0xFF, 0xFF},
    .folderGlyph = {0xF2, 0xC0, 0x5C},
    .templateGlyph = {0xB4, 0xC4, 0xDE},
    .emptyGlyph = {0x55, 0x55, 0x5C},
};

// Must name every member too: one left out stays a default, invalid QColor.
const ThemeColours kLight{
    .window = {0xF2, 0xF2, 0xF5},
    .surface = {0xFF, 0xFF, 0xFF},
    .raised = {0xE9, 0xE9, 0xEE},
    .border = {0xCF, 0xCF, 0xD6},
    .text = {0x1C, 0x1C, 0x21},
    .strongText = {0x0E, 0x0E, 0x12},
    .muted = {0x62, 0x62, 0x6B},
    .panel = {0xFF, 0xFF, 0xFF},
    .panelBorder = {0xDD, 0xDD, 0xE3},
    .card = {0xF6, 0xF6, 0xF8},
    .cardHover = {0xEC, 0xEC, 0xF1},
    .cardSelected = {0xDF, 0xEB, 0xFC},
    .badge = {0xE9, 0xE9, 0xEE},
    .badgeText = {0x44, 0x44, 0x4C},
    .rowHover = {0xEF, 0xEF, 0xF3},
    .rowSelected = {0xDF, 0xEB, 0xFC},
    .dropZone = {0xF8, 0xF8, 0xFA},
    .dropBorder = {0xD6, 0xD6, 0xDC},
    .dropHover = {0xB8, 0xB8, 0xC2},
    .dropGlyph = {0x4A, 0x6C, 0xB0},
    .field = {0x00, 0x00, 0x00},
    .folderGlyph = {0xD9, 0x9A, 0x1E},
    .templateGlyph = {0x50, 0x66, 0x8E},
    .emptyGlyph = {0xA8, 0xA8, 0xB0},
};

// The style sheet's own shades, beside the shared colours: "@name@" tokens, per look.
struct SheetShades {
    // Shades kept as #RRGGBB text literals, read by QString::fromLatin1 for the sheet and by
    // QColor::fromString for the disabled palette colour.
    const char* menuText;
    const char* frameBorder;
    const char* toast;
    const char* toastText;
    const char* buttonHover;
    const char* buttonPressed;
    const char* disabled;
    const char* gray;
    const char* grayBorder;
    const char* grayHover;
};
// Positional initialisers: the ten strings follow the field order above, menuText first and
// grayHover last.
constexpr SheetShades kDarkShades{"#D8D8DC", "#3A3A40", "#242428", "#C4C4CA", "#323236",
                                  "#28282B", "#6A6A70", "#34343A", "#44444A", "#3C3C42"};
constexpr SheetShades kLightShades{"#2A2A30", "#CFCFD6", "#FFFFFF", "#44444C", "#DEDEE4",
                                   "#D2D2D9", "#9A9AA2", "#E4E4EA", "#CACAD2", "#D8D8DF"};

// Works on its own copy of the sheet; any @name@ token not listed below is left in it as written.
QString Filled(QString sheet, const ThemeColours& c, const SheetShades& shades) {
    // Twenty-two pairs: twelve shared colours, each written by QColor::name as #rrggbb, and the
    // ten sheet-only shades.
    const std::array<std::pair<const char*, QString>, 22> tokens{{
        {"@window@", c.window.name()}, {"@surface@", c.surface.name()}, {"@raised@", c.raised.name()},
        {"@border@", c.border.name()}, {"@text@", c.text.name()}, {"@strong@", c.strongText.name()},
        {"@muted@", c.muted.name()}, {"@panel@", c.panel.name()}, {"@panelBorder@", c.panelBorder.name()},
        {"@rowHover@", c.rowHover.name()}, {"@rowSelected@", c.rowSelected.name()}, {"@badge@", c.badge.name()},
        {"@menuText@", QString::fromLatin1(shades.menuText)}, {"@frameBorder@", QString::fromLatin1(shades.frameBorder)},
        {"@toastText@", QString::fromLatin1(shades.toastText)}, {"@toast@", QString::fromLatin1(shades.toast)},
        {"@buttonHover@", QString::fromLatin1(shades.buttonHover)},
        {"@buttonPressed@", QString::fromLatin1(shades.buttonPressed)}, {"@disabled@", QString::fromLatin1(shades.disabled)},
        {"@grayBorder@", QString::fromLatin1(shades.grayBorder)}, {"@grayHover@", QString::fromLatin1(shades.grayHover)},
        {"@gray@", QString::fromLatin1(shades.gray)},
    }};
    // Each token is replaced everywhere it occurs before the next token is handled.
    for (const auto& [token, value] : tokens) sheet.replace(QLatin1String(token), value);
    return sheet;
}
} // namespace

// Any kind other than Light yields the dark table, returned as a reference to the static so
// AppStyleSheet can compare addresses.
const ThemeColours& ColoursOf(ThemeKind kind) { return kind == ThemeKind::Light ? kLight : kDark; }

// Exact, case-sensitive comparison, so "s0" gives nullopt.
std::optional<ThemeKind> ThemeForStyle(std::string_view styleName) {
    if (styleName == "S0") return ThemeKind::Dark;
    if (styleName == "S1") return ThemeKind::Light;
    return std::nullopt;
}

// Linear search over ten pairs built on the first call; "xolPbYellow" gives F5C83B, and two keys
// share each of the green, blue and red colours.
QColor ThemeColour(std::string_view key) {
    static const std::array<std::pair<std::string_view, QColor>, 10> colours{{
        {"xolColorGray", QColor(0x8E, 0x8E, 0x96)},
        {"xolColorBlue", QColor(0x3D, 0x9B, 0xFF)},
        {"xolColorOrange", QColor(0xFF, 0xA2, 0x3A)},
        {"xolColorRed", QColor(0xFF, 0x41, 0x41)},
        {"xolColorGreen", QColor(0x2F, 0xD0, 0x7A)},
        {"xolPbGreen", QColor(0x2F, 0xD0, 0x7A)},
        {"xolPbBlue", QColor(0x3D, 0x9B, 0xFF)},
        {"xolPbYellow", QColor(0xF5, 0xC8, 0x3B)},
        {"xolPbRed", QColor(0xFF, 0x41, 0x41)},
        {"xolAccent", QColor(0x3D, 0x9B, 0xFF)},
    }};
    for (const auto& [k, c] : colours)
        if (k == key) return c;
    // An unknown key gets the first entry, so reordering the table changes that fallback.
    return colours[0].second;
}

QColor Readable(ThemeKind kind, const QColor& colour) {
    // Only the light look changes colours, and only those with HSL lightness above 0.55. F5C83B
    // has lightness about 0.6, so darker(190) divides its value of 245 by 1.9, giving about 129.
    if (kind == ThemeKind::Light && colour.lightnessF() > 0.55) return colour.darker(190);
    return colour;
}

// Pass the reference that ColoursOf returns; a copy of the light table would get the dark shades.
QString AppStyleSheet(const ThemeColours& colours) {
    return Filled(QStringLiteral(R"(
QWidget { color: @text@; }
QMainWindow, QWidget#xolRoot { background: @window@; }
QMenuBar { background: transparent; padding: 4px 8px; }
QMenuBar::item { background: transparent; padding: 5px 12px; border-radius: 6px; color: @menuText@; }
QMenuBar::item:selected { background: @raised@; }
QMenuBar::item:pressed { background: @gray@; }
QMenu { background: @surface@; border: 1px solid @gray@; border-radius: 8px; padding: 6px; }
QMenu::item { padding: 7px 28px 7px 14px; border-radius: 6px; }
QMenu::item:selected { background: @buttonHover@; }
QMenu::item:disabled { color: @disabled@; }
QMenu::separator { height: 1px; background: @gray@; margin: 5px 8px; }
QMenu::indicator { width: 14px; height: 14px; left: 6px; }
QFrame#modalFrame { background: @surface@; border: 1px solid @frameBorder@; border-radius: 14px; }
QLabel#modalTitle { font-size: 13pt; font-weight: 600; color: @strong@; }
QLabel#muted { color: @muted@; }
QLabel#link { color: #3D9BFF; }
QLabel#link:hover { color: #6FB5FF; text-decoration: underline; }
QFrame#toast { background: @toast@; border: 1px solid @frameBorder@; border-radius: 12px; }
QLabel#toastTitle { font-weight: 600; color: @strong@; }
QLabel#toastMessage { color: @toastText@; }
QPushButton { min-height: 34px; padding: 0 22px; border-radius: 8px; border: 1px solid @frameBorder@;
              background: @raised@; color: @text@; font-weight: 600; }
QPushButton:hover { background: @buttonHover@; }
QPushButton:pressed { background: @buttonPressed@; }
QPushButton:disabled { color: @disabled@; }
QPushButton[xolStyle="xolButtonStyleBlueSms"] { color: #3D9BFF; background: rgba(61,155,255,0.10); border-color: rgba(61,155,255,0.35); }
QPushButton[xolStyle="xolButtonStyleGreenSms"] { color: #2FD07A; background: rgba(47,208,122,0.10); border-color: rgba(47,208,122,0.35); }
QPushButton[xolStyle="xolButtonStyleRedSms"] { color: #FF5A5A; background: rgba(255,65,65,0.10); border-color: rgba(255,65,65,0.38); }
QPushButton[xolStyle="xolButtonStyleOrangeSms"] { color: #FFA23A; background: rgba(255,162,58,0.10); border-color: rgba(255,162,58,0.35); }
QPushButton[xolStyle="xolButtonStyleBlueBackground"] { background: #2F7FE0; border-color: #3D9BFF; color: white; }
QPushButton[xolStyle="xolButtonStyleGreenBackground"] { background: #23A862; border-color: #2FD07A; color: white; }
QPushButton[xolStyle="xolButtonStyleRedBackground"] { background: #D93636; border-color: #FF4141; color: white; }
QPushButton[xolStyle="xolButtonStyleOrangeBackground"] { background: #D98420; border-color: #FFA23A; color: white; }
QPushButton[xolStyle="xolButtonStyleGrayBackground"] { background: @gray@; border-color: @grayBorder@; color: @text@; }
QPushButton[xolStyle="xolButtonStyleGrayBackground"]:hover { background: @grayHover@; }
QToolTip { background: @raised@; color: @text@; border: 1px solid @frameBorder@; }
QScrollBar:vertical { background: transparent; width: 10px; }
QScrollBar::handle:vertical { background: @frameBorder@; border-radius: 5px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
)"),
                  colours, &colours == &kLight ? kLightShades : kDarkShades);
}

// Qt resets the application palette when the style changes, so the style is set first and the
// palette after it.
void ApplyTheme(QApplication& app, ThemeKind kind) {
    const ThemeColours& c = ColoursOf(kind);
    // If Fusion cannot be created, the current style stays and the rest still applies.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    // Starts from a default palette, so roles not set here keep Qt's defaults rather than the
    // previous look's.
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.raised);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.raised);
    p.setColor(QPalette::ButtonText, c.text);
    // Selection and links use the accent, the same blue in both looks.
    p.setColor(QPalette::Highlight, ThemeColour("xolAccent"));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, c.raised);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.muted);
    p.setColor(QPalette::Link, ThemeColour("xolAccent"));
    // Disabled text uses the sheet's disabled shade of the same look, so palette-drawn and
    // sheet-drawn disabled text match.
    const QColor disabled = QColor::fromString(QString::fromLatin1(kind == ThemeKind::Light ? kLightShades.disabled : kDarkShades.disabled));
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    app.setPalette(p);
    // tick boxes and option buttons: a box that stands out from the page it is on, framed in a
    // grey that both looks can see (Fusion draws the frame from the Window colour, darkened)
    QPalette box = p;
    // Copies the application palette and changes only Window and Base.
    box.setColor(QPalette::Window, kind == ThemeKind::Light ? QColor(0xC8, 0xC8, 0xD0) : QColor(0x9A, 0x9A, 0xA6));
    box.setColor(QPalette::Base, kind == ThemeKind::Light ? QColor(Qt::white) : QColor(0x12, 0x12, 0x15));
    // A palette set for a class name applies to widgets of that class and its subclasses, in place
    // of the application palette.
    QApplication::setPalette(box, "QCheckBox");
    QApplication::setPalette(box, "QRadioButton");
    // Keeps the current family and changes only the size, to 10 points.
    QFont font = QApplication::font();
    font.setPointSizeF(10.0);
    app.setFont(font);
    app.setStyleSheet(AppStyleSheet(c));
}

} // namespace xol::ui
