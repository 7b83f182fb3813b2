// SizeBox: the width or height field of the template editor. It takes any number of up to five
// digits, so a side above the format's largest is shown and refused by the editor with a
// message rather than losing the digit that made it too large; an emptied field stays empty
// (value 0, which the editor refuses) instead of snapping back to its previous value when the
// focus leaves it.
#pragma once

#include <QSpinBox>

namespace xol::ui {

class SizeBox : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int kLargestTyped = 99999;
    explicit SizeBox(QWidget* parent = nullptr);
    // Empty (or 0): no side given.
    [[nodiscard]] bool Empty() const { return value() == 0; }

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

} // namespace xol::ui
