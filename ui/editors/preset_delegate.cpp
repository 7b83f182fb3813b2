/*
 * Measures and paints one preset row: a glyph icon on the left, the name in a demibold font
 * followed by the muted count on the same baseline, and the description wrapped underneath.
 * sizeHint and paint both lay out the description through Wrapped with the same font and text
 * width, so the height that is measured is the height that is drawn. The row width comes from the
 * list's viewport, so rows have to be measured again whenever the list is resized.
 */
#include "ui/editors/preset_delegate.h"

#include "ui/look/look.h"

#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace xol::ui {

namespace {
constexpr int kPadding = 8;     // around the row's content
constexpr int kIconSide = 32;
constexpr int kIconGap = 12;    // between the glyph and the texts
constexpr int kLineGap = 2;     // between the name and the description

QFont NameFont(const QFont& base) {
    QFont f = base;
    f.setWeight(QFont::DemiBold);
    return f;
}
QFont SmallFont(const QFont& base) {
    QFont f = base;
    // The small font is 92% of the row's font size and is used for both the count and the
    // description.
    f.setPointSizeF(base.pointSizeF() * 0.92);
    return f;
}

// The text laid out in lines of `width`; their height (fallback fonts included) and, with a
// painter, drawn from `at`.
qreal Wrapped(const QString& text, const QFont& font, qreal width, QPainter* p = nullptr, QPointF at = {}) {
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaking anywhere when no word boundary fits keeps long unbroken text, such as a line with
    // no spaces, inside the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (p) layout.draw(p, at);
    // The height is rounded up, so the integer row height never cuts off the last fractional pixel
    // of a line.
    return std::ceil(height);
}
} // namespace

PresetDelegate::PresetDelegate(const Look& look, QListWidget* list) : QStyledItemDelegate(list), look_(look), list_(list) {}

// For a row width of 400, this gives 400 − 16 − 32 − 12 = 340. The floor of 80 keeps very narrow
// rows from collapsing to zero.
int PresetDelegate::TextWidth(int width) const { return std::max(80, width - 2 * kPadding - kIconSide - kIconGap); }

QSize PresetDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The width is the viewport less the spacing on both sides, and never below 200. For example,
    // a 600 px viewport with spacing 2 gives 596.
    const int width = std::max(200, list_->viewport()->width() - 2 * list_->spacing());
    const QFont name = NameFont(option.font);
    const qreal top = QFontMetricsF(name).height();
    const qreal below = Wrapped(index.data(kDescriptionRole).toString(), SmallFont(option.font), TextWidth(width));
    const int height = static_cast<int>(std::ceil(2 * kPadding + top + kLineGap + below));
    return {width, std::max(height, kIconSide + 2 * kPadding)};
}

void PresetDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const ThemeColours& colours = look_.Colours();
    // The one-pixel inset keeps the 1.5 px focus ring inside the row's rectangle.
    const QRectF row = QRectF(option.rect).adjusted(1, 1, -1, -1);
    const bool selected = option.state & QStyle::State_Selected;
    QPainterPath path;
    path.addRoundedRect(row, 8, 8);
    if (selected) p->fillPath(path, option.palette.color(QPalette::Highlight));
    else if (option.state & QStyle::State_MouseOver) p->fillPath(path, colours.rowHover);
    // the keyboard's place in the list: a ring, selected or not
    if ((option.state & QStyle::State_HasFocus) && list_->hasFocus()) {
        p->setPen(QPen(selected ? QColor(Qt::white) : ThemeColour("xolAccent"), 1.5));
        p->drawPath(path);
    }
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect iconRect(option.rect.left() + kPadding, option.rect.top() + kPadding, kIconSide, kIconSide);
    icon.paint(p, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);

    const QColor text = selected ? option.palette.color(QPalette::HighlightedText) : colours.text;
    QColor muted = selected ? text : colours.muted;
    // On a selected row, the muted text is the highlighted text colour at 85% alpha.
    if (selected) muted.setAlphaF(0.85);
    const qreal left = iconRect.right() + 1 + kIconGap;
    const qreal width = TextWidth(option.rect.width());
    const QFont name = NameFont(option.font);
    const QFontMetricsF nameMetrics(name);
    const QString title = index.data(Qt::DisplayRole).toString();
    p->setFont(name);
    p->setPen(text);
    const qreal baseline = option.rect.top() + kPadding + nameMetrics.ascent();
    p->drawText(QPointF(left, baseline), nameMetrics.elidedText(title, Qt::ElideRight, width));
    // The count starts right after the name, or at the end of the text column when the name was
    // elided.
    const qreal after = left + std::min(width, nameMetrics.horizontalAdvance(title));
    const QFont small = SmallFont(option.font);
    p->setFont(small);
    p->setPen(muted);
    const QString count = QStringLiteral("  \u00B7  ") + index.data(kCountRole).toString();
    const qreal room = left + width - after;
    // The count is skipped when 20 px or less remain after the name.
    if (room > 20) p->drawText(QPointF(after, baseline), QFontMetricsF(small).elidedText(count, Qt::ElideRight, room));
    // The same Wrapped call as in sizeHint, here drawing, placed one name-line height plus the gap
    // below the top padding.
    Wrapped(index.data(kDescriptionRole).toString(), small, width, p,
            QPointF(left, option.rect.top() + kPadding + nameMetrics.height() + kLineGap));
    p->restore();
}

} // namespace xol::ui
