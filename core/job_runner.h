// Background jobs on the shared worker pool: each job's work runs on a worker with a cancel
// flag it may poll, and its completion is handed to the poster the runner was built with (the
// desktop posts to the UI thread; the command line and tests run it on the worker). The
// runner outlives no job: destroying it cancels what is running and waits for the end.
#pragma once

#include "core/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace xol {

// A job's cancel request, shared by the runner, the job and whoever started it.
class CancelFlag {
public:
    void Cancel() { cancelled_.store(true); }
    [[nodiscard]] bool Cancelled() const { return cancelled_.load(); }

private:
    std::atomic<bool> cancelled_{false};
};

// Hands a completion to the thread that should run it; empty runs it on the worker.
using CompletionPoster = std::function<void(std::function<void()>)>;

class JobRunner {
public:
    JobRunner(WorkerPool& pool, CompletionPoster poster);
    ~JobRunner(); // cancels every running job and waits until all have ended
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // Runs `work` on a worker, then `done` through the poster (not when the job was cancelled
    // before it ended). Neither may throw out; an escaping exception is logged and dropped.
    std::shared_ptr<CancelFlag> Run(std::function<void(const CancelFlag&)> work, std::function<void()> done = {});

    // Blocks until every job started so far has ended (command line, tests, exit).
    void Wait();
    // Jobs whose work has not ended yet.
    [[nodiscard]] std::size_t Running() const;

private:
    struct State;
    WorkerPool& pool_;
    CompletionPoster poster_;
    std::shared_ptr<State> state_;
};

} // namespace xol
