/*
 * Paints the template tree's badge columns and computes their font and the fit column's width.
 * paint first lets the style draw the row background with the text removed, then draws the row's
 * DisplayRole text as a rounded badge. If the row has a format number, the badge takes the format
 * palette's colours; otherwise it takes the look's badge colours. A row that has a glyph and is
 * too narrow for its badge shows the glyph alone, centred.
 */
#include "ui/views/badge_delegate.h"

#include "services/format_palette.h"
#include "ui/look/icon_font.h"
#include "ui/look/look.h"
#include "ui/platform/qt_text.h"
#include "ui/views/view_roles.h"
#include "ui/views/view_style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace xol::ui {

QFont BadgeFont(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(8.5);
    f.setWeight(QFont::DemiBold);
    return f;
}

// Sizes the column for the widest of the three fit texts in the current language. The badge adds
// 16 to its text, and its 4-pixel inset on each side adds 8. For example, a widest text of 50 px
// gives 74.
int FitColumnWidth(const QFont& base, const xol::Translator& texts) {
    const QFontMetrics metrics(BadgeFont(base));
    int widest = 0;
    for (const char* key : {"fitCrop", "fitPad", "resizeOff"}) widest = std::max(widest, metrics.horizontalAdvance(Tr(texts, key)));
    return widest + 16 + 8;
}

void BadgeDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear(); // only the selection and hover background; the badge is drawn below
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, p, widget);
    const QString text = index.data(Qt::DisplayRole).toString();
    // A row with empty text keeps only its background, as in folder rows, whose badge columns hold
    // no text.
    if (text.isEmpty()) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Draws the check and the badge with the same font, so a text measured here fits the badge
    // drawn further down.
    const QFont f = BadgeFont(option.font);
    // a fit badge too wide for a narrow tree shows its glyph alone (the text is the tooltip)
    if (const QVariant glyph = index.data(kGlyphRole);
        glyph.isValid() && QFontMetrics(f).horizontalAdvance(text) + 16 > option.rect.width() - 4) {
        p->setFont(IconFont(12));
        p->setPen(look_.Colours().badgeText);
        p->drawText(option.rect, Qt::AlignCenter, QString(QChar(NearestGlyph(static_cast<char16_t>(glyph.toUInt())))));
        p->restore();
        return;
    }
    p->setFont(f);
    const int w = QFontMetrics(f).horizontalAdvance(text) + 16;
    // The badge is 20 px tall and centred on the row, starting 4 px from the left edge. It is not
    // clipped, so a text wider than the column overflows into the next section.
    const QRectF badge(option.rect.left() + 4, option.rect.center().y() - 10, w, 20);
    QPainterPath path;
    path.addRoundedRect(badge, 6, 6);
    const QVariant format = index.data(kFormatRole);
    if (format.isValid()) {
        const auto n = static_cast<std::uint8_t>(format.toUInt());
        p->fillPath(path, BrushColour(xol::FormatBrush(n, true)));
        // Picks the text colour for readability against the format's second brush. The fill uses
        // the first brush, so the pen stays legible on the badge.
        p->setPen(look_.Readable(BrushColour(xol::FormatBrush(n, false))));
    } else {
        p->fillPath(path, look_.Colours().badge);
        p->setPen(look_.Colours().badgeText);
    }
    p->drawText(badge, Qt::AlignCenter, text);
    p->restore();
}

} // namespace xol::ui
