/*
 * Builds the style sheet of the main view and the editors from one template whose @name@ tokens
 * are swapped for colours of the current Look, either taken from its theme colours or picked per
 * light or dark look. Beside it, GlyphTile paints one icon-font glyph into a square pixmap at
 * twice the logical resolution, optionally on a tinted rounded tile, and BrushColour turns a
 * palette brush into a QColor. None of the three functions keeps state, so the sheet must be built
 * again to follow another look.
 */
#include "ui/views/view_style.h"

#include "services/brush.h"
#include "ui/look/icon_font.h"
#include "ui/look/look.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace xol::ui {

QString ViewStyleSheet(const Look& look) {
    const ThemeColours& c = look.Colours();
    const bool light = look.IsLight();
    // The field colour is kept as a bare "r,g,b" list so the sheet can add its own alpha. A field
    // colour of (255,255,255) becomes rgba(255,255,255,0.06) for the box fill and
    // rgba(255,255,255,0.6) for its border.
    const QString field = QStringLiteral("%1,%2,%3").arg(c.field.red()).arg(c.field.green()).arg(c.field.blue());
    QString sheet = QStringLiteral(R"(
QFrame#xolPanel { background: @panel@; border: 1px solid @panelBorder@; border-radius: 14px; }
QLabel#xolSection { color: @section@; font-size: 8.5pt; font-weight: 700; letter-spacing: 1px; }
QLabel#xolGroupName { font-size: 15pt; font-weight: 650; color: @strong@; }
QLabel#xolEmptyState { color: @empty@; font-size: 11pt; }
QListWidget#xolGroupList { background: transparent; outline: none; }
QListWidget#xolGroupList::item { border: none; }
QTreeWidget#xolTree { background: @treeBackground@; outline: none; font-size: 10pt; }
QTreeWidget#xolTree::item { height: 30px; border-radius: 6px; padding-left: 2px; }
QTreeWidget#xolTree::item:hover { background: @rowHover@; }
QTreeWidget#xolTree::item:selected { background: @rowSelected@; color: @strong@; }
QTreeWidget#xolTree::indicator { width: 16px; height: 16px; }
QFrame#xolCounter { border-radius: 13px; background: @counter@; border: 1px solid @counterBorder@; }
QPushButton#xolNewGroup { min-height: 28px; padding: 0 12px; font-size: 9pt; }
QPushButton#xolGenerate { font-size: 12pt; border-radius: 12px; }
QPushButton#xolGenerate:disabled { background: @generateOff@; border-color: @generateOffBorder@; color: @generateOffText@; }
QLineEdit, QPlainTextEdit, QSpinBox { background: rgba(@field@,0.06); border: 1px solid rgba(@field@,0.6);
                                      border-radius: 8px; padding: 6px 10px; color: @text@; selection-background-color: #2F7FE0; }
QLabel#fieldLabel { color: @label@; font-size: 9pt; font-weight: 600; }
QLabel#fieldHint { color: #FF6A6A; font-size: 8.5pt; }
QLabel#xolSourceName { color: @strong@; font-weight: 600; }
QLabel#xolSourceReason { color: @standIn@; font-size: 8.5pt; }
QLabel#xolSourceReason[refused="true"] { color: @refused@; }
QRadioButton, QCheckBox { spacing: 8px; }
)");
    // Each token is wrapped in @ on both sides, so no token is found inside a longer one:
    // "@panel@" does not match within "@panelBorder@". A token left out of this table stays in the
    // sheet as it is.
    const std::pair<const char*, QString> tokens[] = {
        {"@panel@", c.panel.name()}, {"@panelBorder@", c.panelBorder.name()}, {"@strong@", c.strongText.name()},
        {"@rowHover@", c.rowHover.name()}, {"@rowSelected@", c.rowSelected.name()}, {"@text@", c.text.name()},
        {"@field@", field},
        // the tick boxes are filled with the tree's base: dark boxes on the dark look, white on the light
        {"@treeBackground@", light ? c.panel.name() : QStringLiteral("transparent")},
        {"@section@", light ? QStringLiteral("#6E6E78") : QStringLiteral("#8E8E96")},
        {"@empty@", light ? QStringLiteral("#86868E") : QStringLiteral("#7A7A82")},
        {"@counter@", light ? QStringLiteral("#F1F1F4") : QStringLiteral("#232327")},
        {"@counterBorder@", light ? QStringLiteral("#DADAE0") : QStringLiteral("#2E2E33")},
        {"@generateOff@", light ? QStringLiteral("#C9DBF5") : QStringLiteral("#26324A")},
        {"@generateOffBorder@", light ? QStringLiteral("#B4CDF0") : QStringLiteral("#2E3E5A")},
        {"@generateOffText@", light ? QStringLiteral("#5F7AA6") : QStringLiteral("#8FA5C8")},
        {"@label@", light ? QStringLiteral("#55555E") : QStringLiteral("#A4A4AC")},
        {"@standIn@", look.Readable(ThemeColour("xolColorOrange")).name()},
        {"@refused@", look.Readable(ThemeColour("xolColorRed")).name()},
    };
    // QString::replace changes every occurrence, so a token used by several rules needs only one
    // entry.
    for (const auto& [token, value] : tokens) sheet.replace(QLatin1String(token), value);
    return sheet;
}

QPixmap GlyphTile(char16_t glyph, int side, const QColor& colour, bool tile) {
    // The pixmap has 2·side device pixels per edge but is painted in side logical units, so it
    // stays sharp on a display with twice the density: side 24 gives a 48×48 backing.
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The tile is the glyph's own colour at 16 % opacity, with a corner radius of 0.26·side (6.24
    // for side 24).
    if (tile) {
        QColor back = colour;
        back.setAlphaF(0.16);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, side, side), side * 0.26, side * 0.26);
        p.fillPath(path, back);
    }
    // The glyph fills less of the square when it sits on a tile. Side 24 asks for size 12 on a
    // tile and 18 without, since int() truncates 18.72.
    p.setFont(IconFont(int(side * (tile ? 0.5 : 0.78))));
    p.setPen(colour);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QString(QChar(NearestGlyph(glyph))));
    return pixmap;
}

QColor BrushColour(const xol::Brush& b) { return QColor(b.r, b.g, b.b, b.a); }

} // namespace xol::ui
