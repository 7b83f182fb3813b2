// Background jobs on the shared worker pool: each job's work runs on a worker with a cancel
// flag it may poll, and its completion is handed to the poster the runner was built with (the
// desktop posts to the UI thread; the command line and tests run it on the worker). A job may
// fan out into parts that run side by side (RunParts); it ends when its last part has ended.
// The runner outlives no job: destroying it cancels what is running and waits for the end.
#pragma once

#include "core/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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
// What runs on a worker: one job, or one part of a job.
using JobWork = std::function<void(const CancelFlag&)>;

class JobRunner {
public:
    JobRunner(WorkerPool& pool, CompletionPoster poster);
    ~JobRunner(); // cancels every running job and waits until all have ended
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // Runs `work` on a worker, then `done` through the poster (not when the job was cancelled
    // before it ended). Neither may throw out; an escaping exception is logged and dropped.
    std::shared_ptr<CancelFlag> Run(JobWork work, std::function<void()> done = {});

    // The fan-out: runs each of `parts` on a worker as a part of the job of `flag`, with that
    // flag. While the job runs (from one of its parts, typically) the parts are added to it;
    // otherwise they start it. The job ends when the last of its parts has ended.
    void RunParts(const std::shared_ptr<CancelFlag>& flag, std::vector<JobWork> parts);

    // Hands a step to where completions run (the UI thread in the desktop; at once on the
    // calling thread without a poster): the progress of a job, in posting order.
    void Post(std::function<void()> step);

    // Blocks until every job started so far has ended (command line, tests, exit).
    void Wait();
    // Blocks until every part of the job of `flag` has ended (at once when none runs).
    void Wait(const CancelFlag& flag);
    // Jobs whose work has not ended yet.
    [[nodiscard]] std::size_t Running() const;
    // Whether a part of the job of `flag` has not ended yet.
    [[nodiscard]] bool Running(const CancelFlag& flag) const;

private:
    struct Job;
    struct State;
    void Launch(const std::shared_ptr<Job>& job, JobWork work);

    WorkerPool& pool_;
    CompletionPoster poster_;
    std::shared_ptr<State> state_;
};

} // namespace xol
