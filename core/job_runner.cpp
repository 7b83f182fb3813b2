#include "core/job_runner.h"

#include "core/logger.h"

#include <string_view>
#include <vector>

namespace xol {

struct JobRunner::State {
    mutable std::mutex mutex;
    std::condition_variable ended;
    std::size_t running = 0;
    std::vector<std::weak_ptr<CancelFlag>> flags; // of the running jobs
};

JobRunner::JobRunner(WorkerPool& pool, CompletionPoster poster)
    : pool_(pool), poster_(std::move(poster)), state_(std::make_shared<State>()) {}

JobRunner::~JobRunner() {
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& weak : state_->flags)
            if (const auto flag = weak.lock()) flag->Cancel();
    }
    Wait();
}

std::shared_ptr<CancelFlag> JobRunner::Run(std::function<void(const CancelFlag&)> work, std::function<void()> done) {
    auto flag = std::make_shared<CancelFlag>();
    {
        std::lock_guard lock(state_->mutex);
        ++state_->running;
        std::erase_if(state_->flags, [](const auto& weak) { return weak.expired(); });
        state_->flags.push_back(flag);
    }
    pool_.Post([state = state_, poster = poster_, flag, work = std::move(work), done = std::move(done)]() mutable {
        try {
            work(*flag);
        } catch (...) {
            WriteLog(LogLevel::Error, std::string_view("JobRunner : a job ended with an exception"));
        }
        if (done && !flag->Cancelled()) {
            if (poster) poster(std::move(done));
            else {
                try {
                    done();
                } catch (...) {
                    WriteLog(LogLevel::Error, std::string_view("JobRunner : a completion ended with an exception"));
                }
            }
        }
        std::lock_guard lock(state->mutex);
        --state->running;
        state->ended.notify_all();
    });
    return flag;
}

void JobRunner::Wait() {
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [this] { return state_->running == 0; });
}

std::size_t JobRunner::Running() const {
    std::lock_guard lock(state_->mutex);
    return state_->running;
}

} // namespace xol
