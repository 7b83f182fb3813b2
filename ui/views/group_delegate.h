// GroupDelegate: how the main view's group list paints one group: a card in the look's colours
// with the icon, the name, the description (or template count) and the count as a pill.
#pragma once

#include <QStyledItemDelegate>

namespace xol::ui {

class Look;

class GroupDelegate final : public QStyledItemDelegate {
public:
    GroupDelegate(const Look& look, QObject* parent) : QStyledItemDelegate(parent), look_(look) {}
    // as wide as the list gives (names are elided), never wider: no sideways scrolling
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {120, 58}; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const Look& look_;
};

} // namespace xol::ui
