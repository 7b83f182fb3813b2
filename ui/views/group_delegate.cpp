/*
 * Paints one group as a rounded card in the group list. The card's fill depends on selection and
 * hover. The card has an accent outline when selected, and a dashed ring when it has focus while
 * the list itself has focus. A card at least 200 px wide shows the group's icon; a narrower one
 * gives that room to the texts. The name and a second line share the space left of the count pill;
 * the second line is the description or, without one, the translated template count.
 */
#include "ui/views/group_delegate.h"

#include "ui/look/look.h"
#include "ui/platform/qt_text.h"
#include "ui/views/view_roles.h"

#include "ui/views/template_count.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace xol::ui {

namespace {
constexpr qreal kIconFrom = 200; // the narrowest card that shows the group's icon
} // namespace

void GroupDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Insets 4 px on each side and 3 px top and bottom, so neighbouring cards show a gap.
    const QRectF card = QRectF(option.rect).adjusted(4, 3, -4, -3);
    const bool selected = option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
    QPainterPath path;
    path.addRoundedRect(card, 10, 10);
    const ThemeColours& look = look_.Colours();
    QColor fill = selected ? look.cardSelected : hover ? look.cardHover : look.card;
    p->fillPath(path, fill);
    if (selected) {
        p->setPen(QPen(ThemeColour("xolAccent"), 1.2));
        p->drawPath(path);
    }
    // the keyboard's place in the list: a ring, whether the card is selected or not
    if ((option.state & QStyle::State_HasFocus) && list_ && list_->hasFocus()) {
        QPainterPath ring;
        ring.addRoundedRect(card.adjusted(-2.5, -2.5, 2.5, 2.5), 12, 12);
        p->setPen(QPen(ThemeColour("xolAccent"), 1.6, Qt::DashLine));
        p->drawPath(ring);
    }
    // a narrow card gives its icon's room to the name
    const bool withIcon = card.width() >= kIconFrom;
    const QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
    const QRectF iconRect = withIcon ? QRectF(card.left() + 9, card.center().y() - 18, 36, 36)
                                     : QRectF(card.left() + 1, card.center().y(), 0, 0);
    if (withIcon && !icon.isNull()) p->drawPixmap(iconRect.toRect(), icon);
    // the count as a pill on the right; the texts take the room left of it
    const QString count = QString::number(index.data(kCountRole).toUInt());
    QFont pill = option.font;
    pill.setPointSizeF(8.5);
    pill.setWeight(QFont::DemiBold);
    // Never narrower than 26. A two-digit count 12 px wide gives 26, and a count 20 px wide gives
    // 34.
    const int w = std::max(26, QFontMetrics(pill).horizontalAdvance(count) + 14);
    const QRectF badge(card.right() - w - 10, card.center().y() - 10, w, 20);
    QFont name = option.font;
    name.setPointSizeF(10.5);
    name.setWeight(QFont::DemiBold);
    p->setFont(name);
    p->setPen(look.text);
    // At least 20 px wide even if the pill leaves less, so a very narrow card may draw the name
    // under the pill.
    const QRectF text(iconRect.right() + 11, card.top() + 8, std::max(20.0, badge.left() - 8 - (iconRect.right() + 11)), 22);
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(name).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, int(text.width())));
    QFont small = option.font;
    small.setPointSizeF(8.8);
    p->setFont(small);
    p->setPen(look.muted);
    const QString description = index.data(kDescriptionRole).toString();
    // Both the fallback count and the pill read kCountRole, so the two agree.
    const QString second = description.isEmpty() ? ToQ(TemplateCountText(texts_, index.data(kCountRole).toUInt())) : description;
    p->drawText(QRectF(text.left(), text.bottom(), text.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(second, Qt::ElideRight, int(text.width())));
    QPainterPath bp;
    bp.addRoundedRect(badge, 10, 10);
    // A selected card's pill uses a translucent accent blue instead of the look's badge colour.
    p->fillPath(bp, selected ? QColor(0x3D, 0x9B, 0xFF, 0x40) : look.badge);
    p->setFont(pill);
    p->setPen(selected ? look_.Readable(QColor(0xCF, 0xE4, 0xFF)) : look.badgeText);
    p->drawText(badge, Qt::AlignCenter, count);
    p->restore();
}

} // namespace xol::ui
