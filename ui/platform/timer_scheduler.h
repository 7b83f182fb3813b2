// The timer thread behind the periodic and one-shot timers: one background thread runs every
// due callback in turn. Plain C++; QtUiPlatform owns one, tests may create their own.
#pragma once

#include "ui/platform/ui_platform.h"

#include <chrono>
#include <memory>
#include <thread>

namespace xol::ui {

class TimerScheduler {
public:
    TimerScheduler();
    ~TimerScheduler(); // cancels everything and joins the thread
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    // period 0 makes a one-shot timer firing after `firstDelay`.
    [[nodiscard]] std::unique_ptr<TimerHandle> Start(std::chrono::nanoseconds firstDelay,
                                                     std::chrono::nanoseconds period, UiTask task);

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace xol::ui
