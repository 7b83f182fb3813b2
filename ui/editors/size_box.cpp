/*
 * A QSpinBox in which empty text means 0 and 0 is shown as empty. It has no step buttons and
 * accepts values up to kLargestTyped.
 */
#include "ui/editors/size_box.h"

namespace xol::ui {

SizeBox::SizeBox(QWidget* parent) : QSpinBox(parent) {
    setRange(0, kLargestTyped);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State SizeBox::validate(QString& input, int& pos) const {
    QString digits = input;
    // The suffix is removed before checking for emptiness, so a field showing only " pixels"
    // counts as empty.
    if (!suffix().isEmpty() && digits.endsWith(suffix())) digits.chop(suffix().size());
    digits = digits.trimmed();
    // An empty field is reported as Acceptable, so Qt never restores the previous value.
    if (digits.isEmpty()) return QValidator::Acceptable; // an empty field is a value: none
    return QSpinBox::validate(input, pos);
}

int SizeBox::valueFromText(const QString& text) const {
    QString digits = text;
    if (!suffix().isEmpty() && digits.endsWith(suffix())) digits.chop(suffix().size());
    digits = digits.trimmed();
    return digits.isEmpty() ? 0 : QSpinBox::valueFromText(text);
}

// Showing 0 as empty text is the reverse of valueFromText.
QString SizeBox::textFromValue(int value) const { return value == 0 ? QString() : QSpinBox::textFromValue(value); }

} // namespace xol::ui
