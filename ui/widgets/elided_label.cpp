/*
 * Keeps the whole text apart from the text QLabel shows. Each resize, font or style change reruns
 * Refit, which elides the whole text to the contents width and sets it as the tooltip only when
 * something was cut.
 */
#include "ui/widgets/elided_label.h"

#include <QEvent>

namespace xol::ui {

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), mode_(mode) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWordWrap(false);
}

void ElidedLabel::SetFullText(const QString& text) {
    full_ = text;
    Refit();
    // sizeHint is measured from the whole text, so the layout must be told that the preferred
    // width may have changed.
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const {
    // room for a few characters and the ellipsis; the rest gives way
    return {fontMetrics().horizontalAdvance(QStringLiteral("Mmm…")), QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(full_) + m.left() + m.right() + 2 * margin(), QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Refit();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Refit();
}

void ElidedLabel::Refit() {
    const int room = contentsRect().width();
    const QString shown = fontMetrics().elidedText(full_, mode_, room);
    // Comparing first avoids a setText, and the repaint it brings, when the shown text is
    // unchanged.
    if (shown != text()) setText(shown);
    setToolTip(shown != full_ ? full_ : QString());
}

} // namespace xol::ui
