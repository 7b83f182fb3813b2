/*
 * Press swaps the shared ready flag to false; a press that finds it already false returns true. A
 * one-shot timer sets the flag back after kCoolDownMs.
 */
#include "ui/shell/escape_gate.h"

#include "core/constants.h"

namespace xol::ui {

bool EscapeGate::Press() {
    if (!ready_->exchange(false)) return true;
    rearm_ = platform_.StartOneShot(std::chrono::milliseconds(xol::kCoolDownMs),
                                    [ready = ready_] { ready->store(true); });
    return false;
}

} // namespace xol::ui
