// A debounce timer: Restart() moves the deadline to now + delay and, when no waiting task
// runs, starts one on a background thread; the callback runs once when the deadline passes.
// A burst of restarts therefore gives one call. Destruction cancels a pending call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace xol {

class Timer {
public:
    Timer(std::uint32_t delayMs, std::function<void()> callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Restart();
    // Blocks until no waiting task runs (the pending call, if any, has happened).
    void WaitIdle();
    // Drops a pending call and stops the task; later restarts start a new one.
    void Cancel();

private:
    void Run();

    std::uint32_t delayMs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false;
    bool cancel_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::function<void()> callback_;
    std::thread task_;
};

} // namespace xol
