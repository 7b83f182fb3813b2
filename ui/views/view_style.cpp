#include "ui/views/view_style.h"

#include "ui/shell/icon_font.h"

#include <QPainter>
#include <QPainterPath>

namespace xol::ui {

QString ViewStyleSheet() {
    return QStringLiteral(R"(
QFrame#xolPanel { background: #1C1C1F; border: 1px solid #2A2A2E; border-radius: 14px; }
QLabel#xolSection { color: #8E8E96; font-size: 8.5pt; font-weight: 700; letter-spacing: 1px; }
QLabel#xolGroupName { font-size: 15pt; font-weight: 650; color: #F4F4F6; }
QLabel#xolEmptyState { color: #7A7A82; font-size: 11pt; }
QListWidget#xolGroupList { background: transparent; outline: none; }
QListWidget#xolGroupList::item { border: none; }
QTreeWidget#xolTree { background: transparent; outline: none; font-size: 10pt; }
QTreeWidget#xolTree::item { height: 30px; border-radius: 6px; padding-left: 2px; }
QTreeWidget#xolTree::item:hover { background: #242428; }
QTreeWidget#xolTree::item:selected { background: #243044; color: #F4F4F6; }
QTreeWidget#xolTree::indicator { width: 16px; height: 16px; }
QPushButton#xolButtonStyleImageType { min-height: 26px; padding: 0; border-radius: 13px; background: #232327;
                                      border: 1px solid #2E2E33; }
QPushButton#xolButtonStyleImageType:hover { background: #2B2B30; }
QPushButton#xolNewGroup { min-height: 28px; padding: 0 12px; font-size: 9pt; }
QPushButton#xolGenerate { font-size: 12pt; border-radius: 12px; }
QPushButton#xolGenerate:disabled { background: #26324A; border-color: #2E3E5A; color: #8FA5C8; }
QLineEdit, QPlainTextEdit, QSpinBox { background: rgba(255,255,255,0.06); border: 1px solid rgba(255,255,255,0.6);
                                      border-radius: 8px; padding: 6px 10px; color: #ECECEE; selection-background-color: #2F7FE0; }
QLabel#fieldLabel { color: #A4A4AC; font-size: 9pt; font-weight: 600; }
QRadioButton, QCheckBox { spacing: 8px; }
)");
}

QPixmap GlyphTile(char16_t glyph, int side, const QColor& colour, bool tile) {
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (tile) {
        QColor back = colour;
        back.setAlphaF(0.16);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, side, side), side * 0.26, side * 0.26);
        p.fillPath(path, back);
    }
    p.setFont(IconFont(int(side * (tile ? 0.5 : 0.78))));
    p.setPen(colour);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QString(QChar(NearestGlyph(glyph))));
    return pixmap;
}

} // namespace xol::ui
