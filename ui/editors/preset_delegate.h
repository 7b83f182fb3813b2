// PresetDelegate: how the preset list paints one preset: the platform's glyph, the name with its
// template count, and the description wrapped under it in as many lines as it needs (measured
// with the fonts that really draw it, so a Japanese line is never cut). Built by the preset page.
#pragma once

#include <QStyledItemDelegate>

class QListWidget;

namespace xol::ui {

class Look;

class PresetDelegate final : public QStyledItemDelegate {
public:
    // The item's texts: Qt::DisplayRole the name, these roles the count and the description.
    static constexpr int kCountRole = Qt::UserRole + 20;
    static constexpr int kDescriptionRole = Qt::UserRole + 21;

    PresetDelegate(const Look& look, QListWidget* list);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Where the texts go in a row of `width`: left of them the glyph.
    [[nodiscard]] int TextWidth(int width) const;

    const Look& look_;
    QListWidget* list_;
};

} // namespace xol::ui
