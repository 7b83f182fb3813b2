// GroupDelegate: how the main view's group list paints one group: a card in the look's colours
// with the icon, the name, the description (or template count) and the count as a pill.
#pragma once

#include "core/translator.h"

#include <QStyledItemDelegate>

namespace xol::ui {

class Look;

class GroupDelegate final : public QStyledItemDelegate {
public:
    GroupDelegate(const Look& look, const xol::Translator& texts, QObject* parent)
        : QStyledItemDelegate(parent), look_(look), texts_(texts) {}
    // as wide as the list gives (names are elided), never wider: no sideways scrolling
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {120, 58}; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const Look& look_;
    const xol::Translator& texts_; // the window's, which outlives the list
};

} // namespace xol::ui
