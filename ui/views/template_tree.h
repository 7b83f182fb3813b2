// TemplateTree: the main view's tree of folders and templates, which shows where the keyboard is:
// the current row carries a ring while the tree has the focus (the look's style sheet takes the
// platform's focus frame away, as it does in every list).
#pragma once

#include <QTreeWidget>

namespace xol::ui {

class TemplateTree final : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace xol::ui
