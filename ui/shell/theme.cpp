/*
 * Gives the program its dark appearance. ApplyDarkTheme selects the Fusion style, builds a palette
 * from the theme constants and the accent colour, sets a 10-point application font and installs
 * the style sheet that DarkStyleSheet returns. ThemeColour turns a colour key into a colour by
 * looking it up in a fixed table. The palette uses ThemeColour for its accent roles. The style
 * sheet then refines individual widgets by object name and by the xolStyle property.
 */
#include "ui/shell/theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

#include <array>
#include <utility>

namespace xol::ui {

// Does a linear search over a ten-entry table that is built once, on the first call. Any key not
// in the table returns the first entry, the gray. For example, ThemeColour("nope") gives the same
// colour as ThemeColour("xolColorGray").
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
    // Several keys map to equal colours, so callers may use either family of keys without changing
    // the result.
    for (const auto& [k, c] : colours)
        if (k == key) return c;
    return colours[0].second;
}

// The sheet selects widgets by object name, such as QWidget#xolRoot, QFrame#toast and QLabel#link.
// It selects button variants through the dynamic property xolStyle. A widget gets these rules only
// if it carries the matching object name or property value.
QString DarkStyleSheet() {
    return QStringLiteral(R"(
QWidget { color: #ECECEE; }
QMainWindow, QWidget#xolRoot { background: #161618; }
QMenuBar { background: transparent; padding: 4px 8px; }
QMenuBar::item { background: transparent; padding: 5px 12px; border-radius: 6px; color: #D8D8DC; }
QMenuBar::item:selected { background: #2A2A2D; }
QMenuBar::item:pressed { background: #34343A; }
QMenu { background: #202022; border: 1px solid #34343A; border-radius: 8px; padding: 6px; }
QMenu::item { padding: 7px 28px 7px 14px; border-radius: 6px; }
QMenu::item:selected { background: #2F2F34; }
QMenu::separator { height: 1px; background: #34343A; margin: 5px 8px; }
QMenu::indicator { width: 14px; height: 14px; left: 6px; }
QFrame#modalFrame { background: #202022; border: 1px solid #3A3A40; border-radius: 14px; }
QLabel#modalTitle { font-size: 13pt; font-weight: 600; color: #F4F4F6; }
QLabel#muted { color: #9A9AA2; }
QLabel#link { color: #3D9BFF; }
QLabel#link:hover { color: #6FB5FF; text-decoration: underline; }
QFrame#toast { background: #242428; border: 1px solid #3A3A40; border-radius: 12px; }
QLabel#toastTitle { font-weight: 600; color: #F4F4F6; }
QLabel#toastMessage { color: #C4C4CA; }
QPushButton { min-height: 34px; padding: 0 22px; border-radius: 8px; border: 1px solid #3A3A40;
              background: #2A2A2D; color: #ECECEE; font-weight: 600; }
QPushButton:hover { background: #323236; }
QPushButton:pressed { background: #28282B; }
QPushButton:disabled { color: #6A6A70; }
QPushButton[xolStyle="xolButtonStyleBlueSms"] { color: #3D9BFF; background: rgba(61,155,255,0.10); border-color: rgba(61,155,255,0.35); }
QPushButton[xolStyle="xolButtonStyleGreenSms"] { color: #2FD07A; background: rgba(47,208,122,0.10); border-color: rgba(47,208,122,0.35); }
QPushButton[xolStyle="xolButtonStyleRedSms"] { color: #FF5A5A; background: rgba(255,65,65,0.10); border-color: rgba(255,65,65,0.38); }
QPushButton[xolStyle="xolButtonStyleOrangeSms"] { color: #FFA23A; background: rgba(255,162,58,0.10); border-color: rgba(255,162,58,0.35); }
QPushButton[xolStyle="xolButtonStyleBlueBackground"] { background: #2F7FE0; border-color: #3D9BFF; color: white; }
QPushButton[xolStyle="xolButtonStyleGreenBackground"] { background: #23A862; border-color: #2FD07A; color: white; }
QPushButton[xolStyle="xolButtonStyleRedBackground"] { background: #D93636; border-color: #FF4141; color: white; }
QPushButton[xolStyle="xolButtonStyleOrangeBackground"] { background: #D98420; border-color: #FFA23A; color: white; }
QPushButton[xolStyle="xolButtonStyleGrayBackground"] { background: #34343A; border-color: #44444A; color: #ECECEE; }
QPushButton[xolStyle="xolButtonStyleGrayBackground"]:hover { background: #3C3C42; }
QToolTip { background: #2A2A2D; color: #ECECEE; border: 1px solid #3A3A40; }
QScrollBar:vertical { background: transparent; width: 10px; }
QScrollBar::handle:vertical { background: #3A3A40; border-radius: 5px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
)");
}

// Applies the style, the palette, the font and the style sheet, in that order. The style sheet
// goes last and overrides the palette wherever its rules match a widget.
void ApplyDarkTheme(QApplication& app) {
    // If the factory cannot create Fusion, the current style stays and the palette is still
    // applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    QPalette p;
    p.setColor(QPalette::Window, theme::kWindow);
    p.setColor(QPalette::WindowText, theme::kText);
    p.setColor(QPalette::Base, theme::kSurface);
    p.setColor(QPalette::AlternateBase, theme::kRaised);
    p.setColor(QPalette::Text, theme::kText);
    p.setColor(QPalette::Button, theme::kRaised);
    p.setColor(QPalette::ButtonText, theme::kText);
    p.setColor(QPalette::Highlight, ThemeColour("xolAccent"));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, theme::kRaised);
    p.setColor(QPalette::ToolTipText, theme::kText);
    p.setColor(QPalette::PlaceholderText, theme::kMuted);
    p.setColor(QPalette::Link, ThemeColour("xolAccent"));
    // Only Text and ButtonText get a disabled colour of their own; every other role uses the same
    // colour in every group.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6A, 0x6A, 0x70));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6A, 0x6A, 0x70));
    app.setPalette(p);
    // Starts from the current application font, so its family is kept and only the size changes.
    QFont font = QApplication::font();
    font.setPointSizeF(10.0);
    app.setFont(font);
    app.setStyleSheet(DarkStyleSheet());
}

} // namespace xol::ui
