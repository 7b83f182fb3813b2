/*
 * Moves values between 0 and 1 on periodic ticks from the platform timer. AnimationTimer owns the
 * timer, its period, step and running flag, and each animation's Tick steps its values with
 * MoveTowards and ends the run through ReachedTarget. Pulls sets a target under mutex_ and starts
 * the timer if none runs. Stopping moves the timer handle out under mutex_ and cancels it after
 * the lock is released.
 */
#include "ui/platform/animation.h"

#include <algorithm>

namespace xol::ui {

float MoveTowards(float value, float target, float step) {
    if (value == target) return std::clamp(value, 0.0f, 1.0f); // already there: a tick only stops
    // Example: value 0.95, target 1 and step 0.0833 give 1.033, which is clamped to 1.
    const float moved = target > value ? value + step : value - step;
    return std::clamp(moved, 0.0f, 1.0f);
}

bool ReachedTarget(float value, float target) {
    // True only for targets of exactly 0 or 1. The clamp in MoveTowards lets the value land
    // exactly on them.
    return (target == 0.0f && value <= 0.0f) || (target == 1.0f && value >= 1.0f);
}

// Period is in 100 ns units. At 60 ticks per second and 200 ms, the period is 10,000,000 / 60 =
// 166,666 and the step is (1000 / 60) / 200 ≈ 0.083, so a full run takes 12 ticks. A zero tick
// rate or duration counts as 1.
AnimationTimer::AnimationTimer(UiPlatform& platform, std::uint16_t ticksPerSecond, std::uint16_t durationMs)
    : platform_(platform),
      period_(10'000'000 / std::max<std::int64_t>(1, ticksPerSecond)),
      step_((1000.0f / std::max<float>(1.0f, ticksPerSecond)) / std::max<float>(1.0f, durationMs)) {}

AnimationTimer::~AnimationTimer() { Stop(); }

void AnimationTimer::StartIfIdle() {
    // The caller holds mutex_, so this check and the start cannot interleave with a stop.
    if (running_.load()) return;
    running_.store(true);
    timer_ = platform_.StartPeriodic(period_, [this] { Tick(); });
}

void AnimationTimer::Stop() {
    std::unique_ptr<TimerHandle> timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(timer_);
        running_.store(false);
    }
    // Cancelled outside the lock: a tick in progress may still want it.
    if (timer) timer->Cancel();
}

std::unique_ptr<TimerHandle> AnimationTimer::StopLocked() {
    running_.store(false);
    return std::move(timer_);
}

// done is judged under the same mutex that Pulls takes. A target set after the step either makes
// done false, or finds the timer stopped and starts a new run.
void AnimationTimer::StopIf(const std::function<bool()>& done) {
    std::unique_ptr<TimerHandle> timer;
    {
        std::lock_guard lock(mutex_);
        if (!done()) return;
        timer = std::move(timer_);
        running_.store(false);
    }
    if (timer) timer->Cancel();
}

ValueAnimation::ValueAnimation(UiPlatform& platform, std::uint16_t ticksPerSecond, std::uint16_t durationMs, Callback tick)
    : AnimationTimer(platform, ticksPerSecond, durationMs), tick_(std::move(tick)) {}

ValueAnimation::~ValueAnimation() { Stop(); }

void ValueAnimation::Pulls(bool direction) {
    std::lock_guard lock(mutex_);
    target_.store(direction ? 1.0f : 0.0f);
    StartIfIdle();
}

void ValueAnimation::Tick() {
    float v = 0.0f;
    bool finished = false;
    std::unique_ptr<TimerHandle> timer;
    {
        // The step and the stop decision are one: an owner told `finished` can rely on it.
        std::lock_guard lock(mutex_);
        v = MoveTowards(value_.load(), target_.load(), Step());
        value_.store(v);
        finished = ReachedTarget(v, target_.load());
        if (finished) timer = StopLocked();
    }
    // The cancel and the callback run outside the lock, so the callback may call Pulls without
    // blocking on mutex_.
    if (timer) timer->Cancel();
    if (tick_) tick_(v, finished);
}

PausableAnimation::PausableAnimation(UiPlatform& platform, std::uint16_t ticksPerSecond, std::uint16_t durationMs,
                                     Callback tick)
    : AnimationTimer(platform, ticksPerSecond, durationMs), tick_(std::move(tick)) {}

PausableAnimation::~PausableAnimation() { Stop(); }

void PausableAnimation::Pulls(bool direction) {
    std::lock_guard lock(mutex_);
    target_.store(direction ? 1.0f : 0.0f);
    StartIfIdle();
}

void PausableAnimation::Tick() {
    // A paused tick leaves the value unchanged and keeps the timer running.
    if (paused_.load()) return;
    const float target = target_.load();
    const float v = MoveTowards(value_.load(), target, Step());
    value_.store(v);
    if (tick_) tick_(v, target);
    StopIf([this] { return ReachedTarget(value_.load(), target_.load()); });
}

PairAnimation::PairAnimation(UiPlatform& platform, std::uint16_t ticksPerSecond, std::uint16_t durationMs,
                                   Callback tick)
    : AnimationTimer(platform, ticksPerSecond, durationMs), tick_(std::move(tick)) {}

PairAnimation::~PairAnimation() { Stop(); }

void PairAnimation::Pulls() {
    std::lock_guard lock(mutex_);
    StartIfIdle();
}

void PairAnimation::SetTargets(float first, float second) {
    std::lock_guard lock(mutex_);
    target1_.store(first);
    target2_.store(second);
}

void PairAnimation::SetValues(float first, float second) {
    value1_.store(first);
    value2_.store(second);
}

void PairAnimation::Tick() {
    const float a = MoveTowards(value1_.load(), target1_.load(), Step());
    const float b = MoveTowards(value2_.load(), target2_.load(), Step());
    value1_.store(a);
    value2_.store(b);
    if (tick_) tick_(a, b);
    // The run ends only when both values have reached their targets.
    StopIf([this] {
        return ReachedTarget(value1_.load(), target1_.load()) && ReachedTarget(value2_.load(), target2_.load());
    });
}

} // namespace xol::ui
