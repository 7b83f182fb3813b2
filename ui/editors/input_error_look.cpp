/*
 * Drives the error tint of one input box. A PairAnimation of two values feeds Apply, which mixes
 * the box's background and border between the look's neutral tint and red and writes them as the
 * box's style sheet. Each animation step is posted to the UI platform, and the box is held through
 * a QPointer so that a step arriving after the widget is gone does nothing. SetError animates only
 * the first value and also shakes the box on an error.
 */
#include "ui/editors/input_error_look.h"

#include "core/colour.h"
#include "ui/look/look.h"
#include "ui/platform/composition.h"

#include <QPointer>
#include <QWidget>

namespace xol::ui {
namespace {
// Parses a hex colour string, where eight digits are read as alpha followed by red, green and
// blue.
QColor FromArgb(const std::string& text) { return QColor::fromString(QString::fromStdString(text)); }
} // namespace

InputErrorLook::InputErrorLook(UiPlatform& platform, const Look& look, QWidget* box) : box_(box) {
    QPointer<QWidget> target(box);
    animation_ = std::make_unique<PairAnimation>(platform, 60, 320, [target, &platform, &look](float u, float v) {
        platform.Post([target, &look, u, v] {
            if (target) Apply(look, target, u, v);
        });
    });
    // Both values start at 0 and the box is painted once, so it shows the neutral look before any
    // animation runs.
    animation_->SetValues(0.0f, 0.0f);
    animation_->SetTargets(0.0f, 0.0f);
    Apply(look, box_, 0.0f, 0.0f);
}

InputErrorLook::~InputErrorLook() { animation_.reset(); }

void InputErrorLook::SetError(bool error) {
    // from the opposite end towards 1 (error) or 0 (fixed); the second value stays
    animation_->SetValues(error ? 0.0f : 1.0f, animation_->Second());
    animation_->SetTargets(error ? 1.0f : 0.0f, animation_->Second());
    animation_->Pulls();
    if (error) StartShake(box_);
}

void InputErrorLook::Apply(const Look& look, QWidget* box_, float u, float v) {
    // towards red from the field's tint: white on the dark look, black on the light one
    const bool light = look.IsLight();
    // In each set of four, the colours that differ only in red are picked by u. The second pair
    // has a higher alpha than the first.
    const QColor back = FromArgb(light ? xol::interpolate2D("#0F000000", "#0FFF4141", "#15000000", "#15FF4141", u, v, true)
                                       : xol::interpolate2D("#0FFFFFFF", "#0FFF4141", "#15FFFFFF", "#15FF4141", u, v, true));
    const QColor border = FromArgb(light ? xol::interpolate("#66000000", "#99FF4141", u, true)
                                         : xol::interpolate("#99FFFFFF", "#99FF4141", u, true));
    // alphaF gives 0 to 1, which is the range the rgba() function of a style sheet expects.
    box_->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border: 1px solid rgba(%5,%6,%7,%8);")
                            .arg(back.red()).arg(back.green()).arg(back.blue()).arg(back.alphaF())
                            .arg(border.red()).arg(border.green()).arg(border.blue()).arg(border.alphaF()));
}

} // namespace xol::ui
