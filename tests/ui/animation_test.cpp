/*
 * Tests the UI timing pieces. ValueAnimation and its pausable and paired variants are stepped by
 * hand on a fake platform, the same animation and TimerScheduler run on real timer threads, and
 * Signal is checked for call order and failures. An animation is built from a tick rate and a
 * duration. Pulls starts one periodic timer on the platform. Each Tick moves the value one step
 * toward the target and calls the owner's callback. Reaching the target ends the run and leaves no
 * live periodic timer. Driving Tick directly makes tick counts exact.
 */
#include "ui/platform/animation.h"
#include "ui/platform/signal.h"
#include "ui/platform/timer_scheduler.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <stdexcept>
#include <thread>

using namespace xol::ui;

namespace {

// Ticks until the animation stops; the owner moves the value as every owner does.
int TicksUntilStopped(ValueAnimation& a, int limit = 1000) {
    // The limit stops a run that never ends from looping forever; the count includes the final
    // tick.
    int ticks = 0;
    while (a.Running() && ticks < limit) {
        a.Tick();
        ++ticks;
    }
    return ticks;
}

// Bundles a fake platform, a callback counter and an animation at 60 ticks per second over 320 ms.
struct Owner {
    xol_test::FakePlatform platform;
    int calls = 0;
    std::unique_ptr<ValueAnimation> animation;
    Owner() {
        animation = std::make_unique<ValueAnimation>(platform, 60, 320, [this](float, bool) { ++calls; });
    }
};

} // namespace

// Period is in 100-nanosecond units: 10,000,000 / 60 truncates to 166666. Step is the share of the
// run covered per tick: 16.67 ms / 320 ms ≈ 0.052. A new animation starts at 0, aims at 1 and is
// not running.
TEST(ValueAnimation, PeriodAndStepFollowRateAndDuration) {
    Owner o;
    EXPECT_EQ(o.animation->Period(), 166666);
    EXPECT_NEAR(o.animation->Step(), (1000.0f / 60.0f) / 320.0f, 1e-7);
    EXPECT_FLOAT_EQ(o.animation->Value(), 0.0f);
    EXPECT_FLOAT_EQ(o.animation->Target(), 1.0f);
    EXPECT_FALSE(o.animation->Running());
}

// Starting already at the target still starts the timer. One tick notices the arrival and cancels
// the timer.
TEST(ValueAnimation, PullsAtOneStopsAfterOneTick) {
    Owner o;
    o.animation->SetValue(1.0f);
    o.animation->Pulls(true);
    EXPECT_TRUE(o.animation->Running());
    EXPECT_EQ(o.platform.LivePeriodic(), 1);
    EXPECT_EQ(TicksUntilStopped(*o.animation), 1);
    EXPECT_FALSE(o.animation->Running());
    EXPECT_EQ(o.platform.LivePeriodic(), 0);
    EXPECT_FLOAT_EQ(o.animation->Value(), 1.0f);
}

// 320 / 16.67 ≈ 19.2 steps, so going from 0 to 1 takes 20 ticks.
TEST(ValueAnimation, FullRunTakesAbout320Milliseconds) {
    Owner o;
    o.animation->Pulls(true);
    const int ticks = TicksUntilStopped(*o.animation);
    EXPECT_EQ(ticks, 20); // 20 × 16.67 ms
    EXPECT_FLOAT_EQ(o.animation->Value(), 1.0f);
}

// Reversing mid-run keeps the one running timer. The way back lasts in proportion to the distance
// left: from about 0.5 it takes about 160 ms, within one tick of start × 320.
TEST(ValueAnimation, ReversalAtHalfReachesZeroInAbout160Milliseconds) {
    Owner o;
    o.animation->Pulls(true);
    while (o.animation->Value() < 0.5f) o.animation->Tick();
    const float start = o.animation->Value();
    o.animation->Pulls(false); // while running: only the target changes
    EXPECT_EQ(o.platform.periodic.size(), 1u);
    const int ticks = TicksUntilStopped(*o.animation);
    EXPECT_FLOAT_EQ(o.animation->Value(), 0.0f);
    const double ms = ticks * 1000.0 / 60.0;
    EXPECT_NEAR(ms, start * 320.0, 17.0);
    EXPECT_NEAR(ms, 160.0, 34.0);
}

// A step that would pass a bound lands exactly on it: 0.98 + 0.052 gives 1, and 0.01 − 0.052 gives
// 0.
TEST(ValueAnimation, OvershootIsClamped) {
    Owner o;
    o.animation->SetValue(0.98f);
    o.animation->Pulls(true);
    o.animation->Tick();
    EXPECT_FLOAT_EQ(o.animation->Value(), 1.0f);
    o.animation->SetValue(0.01f);
    o.animation->Pulls(false);
    o.animation->Tick();
    EXPECT_FLOAT_EQ(o.animation->Value(), 0.0f);
}

// After Stop, a new Pulls starts a fresh periodic timer instead of reusing the cancelled one, so
// the platform has started two.
TEST(ValueAnimation, StopCancelsTheTimer) {
    Owner o;
    o.animation->Pulls(true);
    o.animation->Stop();
    EXPECT_FALSE(o.animation->Running());
    EXPECT_EQ(o.platform.LivePeriodic(), 0);
    o.animation->Pulls(false);
    EXPECT_EQ(o.platform.periodic.size(), 2u);
}

// The callback receives value and target. While paused, a Tick neither moves the value nor reports
// it, so the 20 ticks are counted only after resuming.
TEST(WinRtAnimationV2, MovesItselfAndRespectsPause) {
    xol_test::FakePlatform platform;
    std::vector<std::pair<float, float>> seen;
    PausableAnimation a(platform, 60, 320, [&](float v, float t) { seen.emplace_back(v, t); });
    a.Pulls(true);
    a.SetPaused(true);
    a.Tick();
    EXPECT_TRUE(seen.empty());
    a.SetPaused(false);
    int ticks = 0;
    while (a.Running()) {
        a.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 20);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back().first, 1.0f);
    EXPECT_FLOAT_EQ(seen.back().second, 1.0f);
}

// Two values move toward their own targets. The first (0.9 to 1) arrives within two ticks, yet the
// run continues until the second (0 to 1) also arrives.
TEST(PairAnimation, StopsOnlyWhenBothPairsArrive) {
    xol_test::FakePlatform platform;
    PairAnimation a(platform, 60, 320, nullptr);
    a.SetValues(0.9f, 0.0f);
    a.SetTargets(1.0f, 1.0f);
    a.Pulls();
    a.Tick();
    a.Tick();
    EXPECT_FLOAT_EQ(a.First(), 1.0f);
    EXPECT_TRUE(a.Running());
    while (a.Running()) a.Tick();
    EXPECT_FLOAT_EQ(a.Second(), 1.0f);
}

// The same animation on a real timer thread. The platform turns the 100-ns period into nanoseconds
// for TimerScheduler, and the test waits at most 10 s for the run to end.
TEST(ValueAnimation, RunsOnRealTimerThread) {
    TimerScheduler scheduler;
    struct Scheduled final : public UiPlatform {
        TimerScheduler& s;
        explicit Scheduled(TimerScheduler& sc) : s(sc) {}
        void Post(UiTask) override {}
        std::unique_ptr<TimerHandle> StartPeriodic(std::int64_t p, UiTask t) override {
            return s.Start(std::chrono::nanoseconds(p * 100), std::chrono::nanoseconds(p * 100), std::move(t));
        }
        std::unique_ptr<TimerHandle> StartOneShot(std::chrono::milliseconds d, UiTask t) override {
            return s.Start(d, std::chrono::nanoseconds(0), std::move(t));
        }
        // Only the timer starts matter here; the other members do nothing.
        std::unique_ptr<TimerHandle> StartUiTimer(std::chrono::milliseconds, UiTask) override { return nullptr; }
        void PickFolder(PickCallback) override {}
        void PickSaveFile(std::u16string_view, std::u16string_view, PickCallback) override {}
        void PickOpenFile(std::u16string_view, PickCallback) override {}
        bool OpenAddress(std::string_view) override { return false; }
        void OpenFolder(const std::u16string&, std::function<void(bool)>) override {}
        std::vector<DictionaryEntry> LoadDictionary(std::string_view) override { return {}; }
    } platform(scheduler);
    std::mutex m;
    std::condition_variable cv;
    std::atomic<int> ticks{0};
    std::unique_ptr<ValueAnimation> a;
    a = std::make_unique<ValueAnimation>(platform, 60, 320, [&](float, bool) {
        ++ticks;
        cv.notify_all();
    });
    a->Pulls(true);
    std::unique_lock lock(m);
    // The callback notifies after each tick, so the predicate is re-checked then. ticks is atomic
    // because the callback runs on the timer thread.
    cv.wait_for(lock, std::chrono::seconds(10), [&] { return !a->Running(); });
    EXPECT_FALSE(a->Running());
    EXPECT_FLOAT_EQ(a->Value(), 1.0f);
    EXPECT_EQ(ticks.load(), 20);
}

// A zero period makes a one-shot timer, which fires once. After Cancel, the periodic count must
// stay the same over a 20 ms sleep.
TEST(TimerScheduler, OneShotFiresOnceAndCancelStopsPeriodic) {
    TimerScheduler scheduler;
    std::mutex m;
    std::condition_variable cv;
    int once = 0, periodic = 0;
    auto shot = scheduler.Start(std::chrono::milliseconds(1), std::chrono::nanoseconds(0), [&] {
        std::lock_guard l(m);
        ++once;
        cv.notify_all();
    });
    auto tick = scheduler.Start(std::chrono::milliseconds(1), std::chrono::milliseconds(1), [&] {
        std::lock_guard l(m);
        ++periodic;
        cv.notify_all();
    });
    {
        std::unique_lock l(m);
        cv.wait_for(l, std::chrono::seconds(10), [&] { return once == 1 && periodic >= 3; });
    }
    tick->Cancel();
    int after = 0;
    {
        std::lock_guard l(m);
        after = periodic;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard l(m);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(periodic, after);
}

// Listeners run in connection order. Disconnecting by the id that connect returned removes only
// that listener.
TEST(Signal, CallsInConnectionOrder) {
    Signal<int> s;
    std::vector<int> order;
    s.connect([&](int v) { order.push_back(v * 10 + 1); });
    const auto second = s.connect([&](int v) { order.push_back(v * 10 + 2); });
    s.connect([&](int v) { order.push_back(v * 10 + 3); });
    s.emit(4);
    EXPECT_EQ(order, (std::vector<int>{41, 42, 43}));
    s.disconnect(second);
    order.clear();
    s.emit(5);
    EXPECT_EQ(order, (std::vector<int>{51, 53}));
}

// A throwing listener ends the emission: later listeners are skipped, and the exception does not
// leave emit.
TEST(Signal, ThrowingCallbackEndsEmissionQuietly) {
    BoolSignal s;
    std::vector<int> called;
    s.connect([&](bool) { called.push_back(1); });
    s.connect([&](bool) -> void { throw std::runtime_error("listener failed"); });
    s.connect([&](bool) { called.push_back(3); });
    EXPECT_NO_THROW(s.emit(true));
    EXPECT_EQ(called, (std::vector<int>{1}));
}

// Emitting with no listeners is harmless. A late listener sees only later emits (3 + 4 = 7).
// Connection ids are consecutive.
TEST(Signal, NoConnectionsAndLateConnections) {
    ProgressSignal s;
    EXPECT_NO_THROW(s.emit(1, 2));
    s.emit(1, 2);
    int calls = 0;
    s.connect([&](std::uint64_t a, std::uint64_t b) { calls += static_cast<int>(a + b); });
    EXPECT_EQ(calls, 0);
    s.emit(3, 4);
    EXPECT_EQ(calls, 7);
    TextSignal t;
    std::u16string got;
    const auto id1 = t.connect([&](const std::u16string& x) { got += x; });
    const auto id2 = t.connect([&](const std::u16string& x) { got += x; });
    EXPECT_EQ(id2, id1 + 1);
    t.emit(u"ab");
    EXPECT_EQ(got, u"abab");
}

// The owner learns of the last tick from the tick itself: by then the run is over, so an owner
// that empties itself on `finished` never waits for a tick that will not come.
TEST(ValueAnimation, LastTickSaysFinishedAfterTheRunStopped) {
    // Starting at 1 with Pulls(false) gives 20 ticks. Only the last reports finished, and
    // Running() is already false inside that callback.
    xol_test::FakePlatform platform;
    struct Seen {
        float value;
        bool finished;
        bool running;
    };
    std::vector<Seen> seen;
    std::unique_ptr<ValueAnimation> a;
    a = std::make_unique<ValueAnimation>(platform, 60, 320,
                                         [&](float v, bool finished) { seen.push_back({v, finished, a->Running()}); });
    a->SetValue(1.0f);
    a->Pulls(false);
    TicksUntilStopped(*a);
    ASSERT_EQ(seen.size(), 20u);
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_FALSE(seen[i].finished) << i;
    EXPECT_TRUE(seen.back().finished);
    EXPECT_FALSE(seen.back().running);
    EXPECT_FLOAT_EQ(seen.back().value, 0.0f);
    // a Pulls after the last tick starts a new run
    a->Pulls(true);
    // After a finished run, Pulls(true) starts a new run.
    EXPECT_TRUE(a->Running());
}
