/*
 * Draws each row as the base tree does. While the tree has the focus, it adds a dashed, rounded
 * ring in the accent colour around the current row.
 */
#include "ui/views/template_tree.h"

#include "ui/look/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace xol::ui {

void TemplateTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeWidget::drawRow(painter, option, index);
    // Row and parent must both match, since row numbers repeat under different folders.
    if (!hasFocus() || index.row() != currentIndex().row() || index.parent() != currentIndex().parent()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    ring.addRoundedRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    painter->setPen(QPen(ThemeColour("xolAccent"), 1.6, Qt::DashLine));
    painter->drawPath(ring);
    painter->restore();
}

} // namespace xol::ui
