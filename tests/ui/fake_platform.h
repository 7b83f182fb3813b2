// A platform for view-logic tests: posted tasks and timers are recorded and run when the test
// says so, so animation and timing rules are checked tick by tick without a clock.
#pragma once

#include "ui/platform/ui_platform.h"

#include <deque>
#include <memory>
#include <vector>

namespace xol_test {

// Stands in for the UI platform by recording every request instead of acting on it: pickers answer
// at once as if cancelled, addresses and folders are recorded and reported opened, and the test
// runs posted tasks and one-shot timers only when it calls RunPosted or FireOneShots.
class FakePlatform final : public xol::ui::UiPlatform {
public:
    // Shared between the platform's lists and the Handle, so a timer stays listed after its handle
    // is gone; cancelled is the one flag FireOneShots and LivePeriodic read.
    struct Timer {
        std::int64_t period = 0;
        std::chrono::milliseconds delay{0};
        xol::ui::UiTask task;
        bool cancelled = false;
    };
    class Handle final : public xol::ui::TimerHandle {
    public:
        explicit Handle(std::shared_ptr<Timer> t) : timer_(std::move(t)) {}
        // Dropping the handle cancels its timer, so a view that releases a timer no longer counts
        // in LivePeriodic and is skipped by FireOneShots.
        ~Handle() override { Cancel(); }
        void Cancel() override { timer_->cancelled = true; }

    private:
        std::shared_ptr<Timer> timer_;
    };

    void Post(xol::ui::UiTask task) override { posted.push_back(std::move(task)); }
    // Periodic ticks are never run by this platform; tests only count the live ones.
    std::unique_ptr<xol::ui::TimerHandle> StartPeriodic(std::int64_t period, xol::ui::UiTask tick) override {
        auto t = std::make_shared<Timer>(Timer{period, {}, std::move(tick)});
        periodic.push_back(t);
        return std::make_unique<Handle>(t);
    }
    std::unique_ptr<xol::ui::TimerHandle> StartOneShot(std::chrono::milliseconds delay, xol::ui::UiTask task) override {
        auto t = std::make_shared<Timer>(Timer{0, delay, std::move(task)});
        oneShots.push_back(t);
        return std::make_unique<Handle>(t);
    }
    // A UI timer lands in oneShots, so FireOneShots runs its tick at most once per start.
    std::unique_ptr<xol::ui::TimerHandle> StartUiTimer(std::chrono::milliseconds interval, xol::ui::UiTask tick) override {
        return StartOneShot(interval, std::move(tick));
    }
    void PickFolder(xol::ui::PickCallback done) override { done(std::nullopt); }
    void PickSaveFile(std::u16string_view, std::u16string_view, xol::ui::PickCallback done) override { done(std::nullopt); }
    void PickOpenFile(std::u16string_view, xol::ui::PickCallback done) override { done(std::nullopt); }
    bool OpenAddress(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    void OpenFolder(const std::u16string& folder, std::function<void(bool)> done) override {
        openedFolders.push_back(folder);
        if (done) done(true);
    }
    std::vector<xol::ui::DictionaryEntry> LoadDictionary(std::string_view) override { return {}; }

    // Runs every live one-shot timer once (as if its delay had passed).
    void FireOneShots() {
        for (auto& t : oneShots)
            if (!t->cancelled) {
                t->cancelled = true;
                t->task();
            }
    }
    int LivePeriodic() const {
        int n = 0;
        for (const auto& t : periodic) n += t->cancelled ? 0 : 1;
        return n;
    }
    // Loops until the queue is empty, so tasks posted by running tasks also run; each task is
    // moved out and popped before it is called, so it can post more.
    void RunPosted() {
        while (!posted.empty()) {
            auto task = std::move(posted.front());
            posted.pop_front();
            task();
        }
    }

    std::deque<xol::ui::UiTask> posted;
    std::vector<std::shared_ptr<Timer>> periodic;
    std::vector<std::shared_ptr<Timer>> oneShots;
    std::vector<std::string> opened;
    std::vector<std::u16string> openedFolders;
};

} // namespace xol_test
