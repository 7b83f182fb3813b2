/*
 * Runs timed callbacks on one background thread that TimerScheduler creates and that executes
 * State::Run. Start stores an entry under a fresh id, wakes that thread and returns a
 * SchedulerTimer. The SchedulerTimer holds only a weak pointer to State and cancels its id when
 * Cancel is called or when it is destroyed. Run repeatedly picks the entry with the earliest due
 * time, waits for it, then calls the task with the mutex released. Cancel from another thread
 * waits until that id's callback is not running. The destructor sets the stop flag, drops all
 * entries and joins the thread.
 */
#include "ui/platform/timer_scheduler.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace xol::ui {

struct TimerScheduler::State {
    using Clock = std::chrono::steady_clock;
    // One timer: when it is next due, its repeat period (zero or less means one-shot), and the
    // task, shared so it can run after its entry is erased.
    struct Entry {
        Clock::time_point due;
        std::chrono::nanoseconds period{0};
        std::shared_ptr<UiTask> task;
    };
    std::mutex mutex;
    std::condition_variable wake;
    // Keyed by id, not by due time, so Run scans every entry to find the next one.
    std::map<std::uint64_t, Entry> entries;
    // Ids start at 1, so the value 0 in runningId never names a timer.
    std::uint64_t nextId = 1;
    std::uint64_t runningId = 0;
    bool stopping = false;
    // Set by the constructor before Run can take the mutex; Cancel compares against it.
    std::thread::id threadId;

    void Cancel(std::uint64_t id) {
        std::unique_lock lock(mutex);
        entries.erase(id);
        // A Cancel called from inside a callback skips this wait, because the thread would
        // otherwise wait for itself forever.
        if (std::this_thread::get_id() != threadId)
            wake.wait(lock, [&] { return runningId != id; });
        // Wakes Run, which recomputes the earliest entry in case the erased one was the one it was
        // waiting for, and wakes other Cancel calls waiting on this condition.
        wake.notify_all();
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (entries.empty()) {
                wake.wait(lock);
                continue;
            }
            auto first = entries.begin();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->second.due < first->second.due) first = it;
            const auto now = Clock::now();
            if (first->second.due > now) {
                // Any notify_all from Start or Cancel ends the wait early; the loop then
                // reselects, so a newly added earlier timer is not missed.
                wake.wait_until(lock, first->second.due);
                continue;
            }
            const std::uint64_t id = first->first;
            // A copy of the shared task keeps the callback alive even if Cancel erases the entry
            // while it runs.
            std::shared_ptr<UiTask> task = first->second.task;
            if (first->second.period.count() > 0) {
                first->second.due += first->second.period;
                // Example: period 10 ms, due at 100, run at 135. The next due time of 110 is
                // already past, so it becomes 145 instead of firing at 110, 120 and 130 in quick
                // succession.
                if (first->second.due < now) first->second.due = now + first->second.period; // no bursts after a stall
            } else {
                entries.erase(first);
            }
            runningId = id;
            lock.unlock();
            try {
                (*task)();
            } catch (...) {
                // a timer callback never takes the timer thread down
            }
            lock.lock();
            runningId = 0;
            // Lets Cancel callers blocked on this id return.
            wake.notify_all();
        }
    }
};

namespace {
class SchedulerTimer final : public TimerHandle {
public:
    SchedulerTimer(std::weak_ptr<TimerScheduler::State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    ~SchedulerTimer() override { Cancel(); }
    void Cancel() override {
        // If the scheduler is already gone, its entries were cleared, so there is nothing to
        // cancel; resetting the pointer makes a second Cancel, including the one from the
        // destructor, do nothing.
        if (auto s = state_.lock()) s->Cancel(id_);
        state_.reset();
    }

private:
    std::weak_ptr<TimerScheduler::State> state_;
    std::uint64_t id_;
};

} // namespace

TimerScheduler::TimerScheduler() : state_(std::make_shared<State>()) {
    // Run begins by locking this mutex, so it cannot look at threadId before it is stored.
    std::lock_guard lock(state_->mutex); // the thread waits until its id is recorded
    thread_ = std::thread([s = state_] { s->Run(); });
    state_->threadId = thread_.get_id();
}

TimerScheduler::~TimerScheduler() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        // Pending timers are dropped without running. Handles that outlive the scheduler find the
        // State still alive through the thread's shared pointer or already gone, and erase nothing
        // either way.
        state_->entries.clear();
    }
    state_->wake.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<TimerHandle> TimerScheduler::Start(std::chrono::nanoseconds firstDelay, std::chrono::nanoseconds period,
                                                   UiTask task) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        state_->entries[id] = State::Entry{State::Clock::now() + firstDelay, period,
                                           std::make_shared<UiTask>(std::move(task))};
    }
    state_->wake.notify_all();
    return std::make_unique<SchedulerTimer>(state_, id);
}

} // namespace xol::ui
