/*
 * Debounces calls: Restart moves the shared deadline forward under the mutex and starts one
 * background thread if none is running. Run sleeps on the condition variable, rereading the
 * deadline after every wake, so a burst of restarts ends in one callback. The flags running_ and
 * cancel_ and the thread handle are shared with Cancel and WaitIdle.
 */
#include "library/timer.h"

namespace xol {

Timer::Timer(std::uint32_t delayMs, std::function<void()> callback)
    : delayMs_(delayMs), callback_(std::move(callback)) {}

Timer::~Timer() { Cancel(); }

void Timer::Restart() {
    std::unique_lock lock(mutex_);
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_);
    if (running_) {
        wake_.notify_all();
        return;
    }
    // The previous task has cleared its flag and is leaving: join it before starting anew.
    if (task_.joinable()) {
        std::thread previous = std::move(task_);
        lock.unlock();
        previous.join();
        lock.lock();
        // While the lock was released for the join, another Restart may have started a task;
        // starting a second one would overwrite a joinable task_.
        if (running_) return;
    }
    running_ = true;
    cancel_ = false;
    task_ = std::thread([this] { Run(); });
}

void Timer::Run() {
    std::unique_lock lock(mutex_);
    while (!cancel_) {
        // The deadline is copied because Restart may move deadline_ during the wait; the loop then
        // rereads it and waits again.
        const auto deadline = deadline_;
        if (std::chrono::steady_clock::now() >= deadline) break;
        wake_.wait_until(lock, deadline);
    }
    if (!cancel_) {
        // The callback runs without the lock, so it may call Restart itself without deadlocking.
        lock.unlock();
        if (callback_) callback_();
        lock.lock();
    }
    running_ = false;
    wake_.notify_all();
}

void Timer::WaitIdle() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !running_; });
}

void Timer::Cancel() {
    std::thread task;
    {
        std::lock_guard lock(mutex_);
        cancel_ = true;
        wake_.notify_all();
        // The thread is moved out under the lock but joined outside it, because Run needs the
        // mutex to finish.
        task = std::move(task_);
    }
    if (task.joinable()) task.join();
}

} // namespace xol
