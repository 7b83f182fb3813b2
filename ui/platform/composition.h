// The two composition animations on Qt's animation framework: the shake of an input field
// and the spinning loader (a widget painting a ring at the animated angle).
#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace xol::ui {

// Shakes `element` horizontally around its current position for 820 ms; a shake started while
// one runs restarts from the same place, so the element ends where it was.
void StartShake(QWidget* element);

class LoaderSpinner : public QWidget {
    Q_OBJECT
public:
    explicit LoaderSpinner(QWidget* parent = nullptr);
    // Starts the endless turn; called while it turns, stops it instead.
    void Start();
    [[nodiscard]] bool Turning() const;
    [[nodiscard]] double Angle() const { return angle_; }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation turn_;
    double angle_ = 0.0;
};

} // namespace xol::ui
