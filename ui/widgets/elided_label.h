// ElidedLabel: a one-line label that gives way to its neighbours: when its text does not fit it
// ends in "…" and shows the whole text as its tooltip. Group names, file names.
#pragma once

#include <QLabel>

namespace xol::ui {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);
    // The whole text (what text() would be without the eliding).
    void SetFullText(const QString& text);
    [[nodiscard]] const QString& FullText() const { return full_; }
    [[nodiscard]] bool Elided() const { return text() != full_; }
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] QSize sizeHint() const override; // the whole text's size

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Refit();

    QString full_;
    Qt::TextElideMode mode_;
};

} // namespace xol::ui
