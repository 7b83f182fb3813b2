// InputErrorLook: the error look of one input box of the editors: background and border between
// the field's tint and red through a two-value animation, and the shake on an error.
#pragma once

#include "ui/platform/animation.h"

#include <memory>

class QWidget;

namespace xol::ui {

class Look;

class InputErrorLook {
public:
    InputErrorLook(UiPlatform& platform, const Look& look, QWidget* box);
    ~InputErrorLook();
    void SetError(bool error);
    [[nodiscard]] float Value() const { return animation_->First(); }

private:
    static void Apply(const Look& look, QWidget* box, float u, float v);
    QWidget* box_;
    std::unique_ptr<PairAnimation> animation_;
};

} // namespace xol::ui
