// BadgeDelegate: how the template tree paints its size, format and fit columns: a rounded
// badge in the format palette's colours (the fit as a glyph alone when the column is too
// narrow for its text), and the font and width those columns take.
#pragma once

#include "core/translator.h"

#include <QFont>
#include <QStyledItemDelegate>

namespace xol::ui {

class Look;

// The badges' font, from the tree's.
[[nodiscard]] QFont BadgeFont(const QFont& base);
// The fit column as wide as its longest text in the current language, with the badge's margins.
[[nodiscard]] int FitColumnWidth(const QFont& base, const xol::Translator& texts);

class BadgeDelegate final : public QStyledItemDelegate {
public:
    BadgeDelegate(const Look& look, QObject* parent) : QStyledItemDelegate(parent), look_(look) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const Look& look_;
};

} // namespace xol::ui
