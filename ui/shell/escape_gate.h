// The window's Escape rule outside modal pages: the first press arms a 320 ms window (re-armed
// on a timer thread), a second press inside it closes the window. Plain C++ over the platform.
#pragma once

#include "ui/platform/ui_platform.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace xol::ui {

class EscapeGate {
public:
    explicit EscapeGate(UiPlatform& platform) : platform_(platform) {}
    // One Escape press with no modal page open; true: close the window.
    [[nodiscard]] bool Press();
    [[nodiscard]] bool Ready() const { return ready_->load(); }

private:
    UiPlatform& platform_;
    // Shared with the re-arming timer, which may outlive a press.
    std::shared_ptr<std::atomic<bool>> ready_ = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<TimerHandle> rearm_;
};

} // namespace xol::ui
