/*
 * Runs jobs on the worker pool and tracks them in a shared State. Each Job counts its unfinished
 * parts under the mutex, and the worker that brings the count to zero delivers the completion,
 * removes the job and wakes anyone in Wait. Every posted task captures the State's shared_ptr, so
 * it can finish using the mutex even after the runner has been destroyed. Exceptions from work,
 * completions and posted steps are caught and logged.
 */
#include "core/job_runner.h"

#include "core/logger.h"

#include <algorithm>
#include <string_view>

namespace xol {

// One running job: its flag, the parts that have not ended and the completion of its end.
struct JobRunner::Job {
    // Shared with the caller and every part; Find matches jobs by this flag's address.
    std::shared_ptr<CancelFlag> flag;
    // Parts posted and not yet finished; 0 marks a job whose last part is already delivering its
    // completion.
    std::size_t parts = 0;
    // Moved out by the last part, so it runs at most once.
    std::function<void()> done;
};

struct JobRunner::State {
    mutable std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::shared_ptr<Job>> jobs; // the running ones

    // The running job of `flag`, if any (under the mutex).
    [[nodiscard]] std::shared_ptr<Job> Find(const CancelFlag& flag) const {
        // Two entries can share one flag when RunParts starts a new job while the old one is
        // ending; Find returns the earlier one.
        const auto it = std::find_if(jobs.begin(), jobs.end(), [&flag](const auto& job) { return job->flag.get() == &flag; });
        return it == jobs.end() ? nullptr : *it;
    }
};

namespace {

// Keeps exceptions from escaping into the pool; only the fixed text `what` is logged, not the
// exception's message.
void RunCaught(const std::function<void()>& step, std::string_view what) {
    try {
        step();
    } catch (...) {
        WriteLog(LogLevel::Error, what);
    }
}

} // namespace

JobRunner::JobRunner(WorkerPool& pool, CompletionPoster poster)
    : pool_(pool), poster_(std::move(poster)), state_(std::make_shared<State>()) {}

JobRunner::~JobRunner() {
    {
        std::lock_guard lock(state_->mutex);
        // Cancelled before waiting, so none of these jobs delivers its completion; the work itself
        // still has to notice the flag.
        for (const auto& job : state_->jobs) job->flag->Cancel();
    }
    Wait();
}

std::shared_ptr<CancelFlag> JobRunner::Run(JobWork work, std::function<void()> done) {
    auto job = std::make_shared<Job>();
    job->flag = std::make_shared<CancelFlag>();
    // Listed before it is posted, so Running and Wait see it before a worker picks it up.
    job->parts = 1;
    job->done = std::move(done);
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(job);
    }
    Launch(job, std::move(work));
    return job->flag;
}

void JobRunner::RunParts(const std::shared_ptr<CancelFlag>& flag, std::vector<JobWork> parts) {
    if (parts.empty() || !flag) return;
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(state_->mutex);
        job = state_->Find(*flag);
        // A job whose count is 0 is past its last part and about to be erased, so these parts
        // start a new Job with the same flag and no completion.
        if (!job || job->parts == 0) { // none runs (or the one there is ending): these parts start one
            job = std::make_shared<Job>();
            job->flag = flag;
            state_->jobs.push_back(job);
        }
        // Counted before any part is posted, so a part that finishes early cannot bring the count
        // to zero while others are still to come.
        job->parts += parts.size();
    }
    for (auto& part : parts) Launch(job, std::move(part));
}

void JobRunner::Launch(const std::shared_ptr<Job>& job, JobWork work) {
    pool_.Post([state = state_, poster = poster_, job, work = std::move(work)] {
        RunCaught([&] { work(*job->flag); }, "JobRunner : a job ended with an exception");
        std::function<void()> done;
        {
            std::lock_guard lock(state->mutex);
            // Other parts are still running; only the last one goes on.
            if (--job->parts != 0) return;
            done = std::move(job->done);
        }
        // the last part: the completion, then the job leaves the running ones
        if (done && !job->flag->Cancelled()) {
            if (poster) poster(std::move(done));
            else RunCaught(done, "JobRunner : a completion ended with an exception");
        }
        // Erased only after the completion has been handed off, so Running and Wait see the job
        // until then.
        std::lock_guard lock(state->mutex);
        std::erase(state->jobs, job);
        state->ended.notify_all();
    });
}

void JobRunner::Post(std::function<void()> step) {
    if (poster_) poster_(std::move(step));
    else RunCaught(step, "JobRunner : a step ended with an exception");
}

void JobRunner::Wait() {
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [this] { return state_->jobs.empty(); });
}

void JobRunner::Wait(const CancelFlag& flag) {
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [this, &flag] { return state_->Find(flag) == nullptr; });
}

std::size_t JobRunner::Running() const {
    std::lock_guard lock(state_->mutex);
    return state_->jobs.size();
}

bool JobRunner::Running(const CancelFlag& flag) const {
    std::lock_guard lock(state_->mutex);
    return state_->Find(flag) != nullptr;
}

} // namespace xol
