// How a job hands a step to the user-interface thread. The desktop program binds its
// dispatcher queue; the command line and tests use InlineDispatcher, which runs the step at
// once on the calling (pool) thread.
#pragma once

#include <functional>

namespace xol {

class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;
    // Thread-safe. The step must run later on the UI thread, never be dropped while the job lives.
    virtual void Post(std::function<void()> step) = 0;
};

class InlineDispatcher final : public UiDispatcher {
public:
    void Post(std::function<void()> step) override { step(); }
};

} // namespace xol
