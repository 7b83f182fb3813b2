// GroupDelegate: how the main view's group list paints one group: a card in the look's colours
// with the icon, the name, the description (or template count) and the count as a pill.
#pragma once

#include "core/translator.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace xol::ui {

class Look;

class GroupDelegate final : public QStyledItemDelegate {
public:
    // `list`: the list it paints (its focus shows as a ring on the current card).
    GroupDelegate(const Look& look, const xol::Translator& texts, QAbstractItemView* list)
        : QStyledItemDelegate(list), look_(look), texts_(texts), list_(list) {}
    // as wide as the list gives (names are elided), never wider: no sideways scrolling
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {120, 58}; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const Look& look_;
    const xol::Translator& texts_; // the window's, which outlives the list
    QAbstractItemView* list_;
};

} // namespace xol::ui
