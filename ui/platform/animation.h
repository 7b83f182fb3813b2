// The views' value animations: a value between 0 and 1 moved towards a target of 0 or 1 on
// the ticks of a periodic timer (timer thread), the owner called back on every tick to post
// its visual update. Owners create them with the platform; tests call Tick() by hand.
// A ValueAnimation hands its owner the new value and whether that tick was the last one,
// both decided in one locked step: owners act on `finished`, never on Running() read later.
#pragma once

#include "ui/platform/ui_platform.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace xol::ui {

// One step of every owner: towards the target by `step`, clamped to [0, 1].
[[nodiscard]] float MoveTowards(float value, float target, float step);
// The stop rule: target 0 reached from above, or target 1 reached from below.
[[nodiscard]] bool ReachedTarget(float value, float target);

// Timer bookkeeping shared by the three animations.
class AnimationTimer {
public:
    AnimationTimer(UiPlatform& platform, std::uint16_t ticksPerSecond, std::uint16_t durationMs);
    virtual ~AnimationTimer();
    AnimationTimer(const AnimationTimer&) = delete;
    AnimationTimer& operator=(const AnimationTimer&) = delete;

    void Stop();
    [[nodiscard]] bool Running() const { return running_.load(); }
    [[nodiscard]] float Step() const { return step_.load(); }
    void SetStep(float step) { step_.store(step); }
    [[nodiscard]] std::int64_t Period() const { return period_; }
    // One timer tick (what the timer thread runs).
    virtual void Tick() = 0;

protected:
    void StartIfIdle(); // call with mutex_ held
    // Stops when `done` holds, deciding under the lock so a concurrent Pulls is never lost.
    void StopIf(const std::function<bool()>& done);
    // Marks the run stopped and hands back the timer to cancel outside the lock (mutex_ held).
    [[nodiscard]] std::unique_ptr<TimerHandle> StopLocked();

    mutable std::mutex mutex_;

private:
    UiPlatform& platform_;
    std::int64_t period_;
    std::atomic<float> step_;
    std::atomic<bool> running_{false};
    std::unique_ptr<TimerHandle> timer_;
};

class ValueAnimation : public AnimationTimer {
public:
    // Runs on the timer thread after the step: `finished` is true on the tick that reached the
    // target and stopped the timer (a Pulls after it starts a new run).
    using Callback = std::function<void(float value, bool finished)>;
    ValueAnimation(UiPlatform& platform, std::uint16_t ticksPerSecond, std::uint16_t durationMs, Callback tick);
    ~ValueAnimation() override;

    void Pulls(bool direction);
    [[nodiscard]] float Value() const { return value_.load(); }
    void SetValue(float v) { value_.store(v); }
    [[nodiscard]] float Target() const { return target_.load(); }
    void Tick() override;

private:
    std::atomic<float> value_{0.0f};
    std::atomic<float> target_{1.0f};
    Callback tick_;
};

class PausableAnimation : public AnimationTimer {
public:
    using Callback = std::function<void(float value, float target)>;
    PausableAnimation(UiPlatform& platform, std::uint16_t ticksPerSecond, std::uint16_t durationMs, Callback tick);
    ~PausableAnimation() override;

    void Pulls(bool direction);
    void SetPaused(bool paused) { paused_.store(paused); }
    [[nodiscard]] float Value() const { return value_.load(); }
    void SetValue(float v) { value_.store(v); }
    [[nodiscard]] float Target() const { return target_.load(); }
    void Tick() override;

private:
    std::atomic<float> value_{0.0f};
    std::atomic<float> target_{1.0f};
    std::atomic<bool> paused_{false};
    Callback tick_;
};

class PairAnimation : public AnimationTimer {
public:
    using Callback = std::function<void(float first, float second)>;
    PairAnimation(UiPlatform& platform, std::uint16_t ticksPerSecond, std::uint16_t durationMs, Callback tick);
    ~PairAnimation() override;

    // The owner sets both targets first.
    void Pulls();
    void SetTargets(float first, float second);
    void SetValues(float first, float second);
    [[nodiscard]] float First() const { return value1_.load(); }
    [[nodiscard]] float Second() const { return value2_.load(); }
    void Tick() override;

private:
    std::atomic<float> value1_{0.0f}, value2_{0.0f};
    std::atomic<float> target1_{1.0f}, target2_{1.0f};
    Callback tick_;
};

} // namespace xol::ui
