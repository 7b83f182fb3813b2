// GenerationJob, the generation job: one instance per front end (the desktop's lives as long as
// its window), reused by every generation. Start prepares on the calling (UI) thread, creates
// every output folder, then queues one task per item on the worker pool; each finished task
// posts a progress step through the bound UiDispatcher, and the step that sees done == total
// ends the job exactly once (progress closed, "generatedImages" toast). One job at a time;
// Cancel skips the outputs not yet started.
#pragma once

#include "generation/generation_bindings.h"
#include "generation/generation_summary.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace xol {

class GenerationJob {
public:
    GenerationJob();
    explicit GenerationJob(xol::GenerationBindings bindings);
    ~GenerationJob(); // waits for queued tasks of a running job
    GenerationJob(const GenerationJob&) = delete;
    GenerationJob& operator=(const GenerationJob&) = delete;

    // Replaces the bindings used by later jobs.
    void Bind(xol::GenerationBindings bindings);
    // A copy of the bindings later jobs use (to re-bind with one slot changed).
    [[nodiscard]] xol::GenerationBindings Bindings() const;

    // Generates the bound template source's items below `outputFolder`. Returns Queued when the
    // tasks are queued (the job then ends on the pool); any other value means nothing was queued.
    [[nodiscard]] xol::GenerationOutcome Start(const std::u16string& outputFolder);
    // The test set from the bound source path into the desktop folder.
    [[nodiscard]] xol::GenerationOutcome StartTestSet();

    // Blocking forms for the command line and tests: start, wait for the end, return the summary.
    // Not to be called on the thread a queued dispatcher runs its steps on.
    [[nodiscard]] xol::GenerationSummary RunAndWait(const std::u16string& outputFolder);
    [[nodiscard]] xol::GenerationSummary RunTestSetAndWait();

    // Asks the running job to stop: outputs not started yet are skipped (no file is begun for
    // them), running ones finish; the job then ends as usual with `cancelled` set in its summary.
    // False when no job runs. Any thread.
    bool Cancel();
    // Whether the running job has been asked to stop.
    [[nodiscard]] bool CancelRequested() const;

    // Queues one progress step of the running job on the dispatcher (each finished task calls it).
    void UpdateProgressBar();

    [[nodiscard]] bool Running() const;
    // The running job's counters (zeros when none runs); its steps show the same to the observer.
    [[nodiscard]] GenerationProgress CurrentProgress() const;
    // The summary of the last job (or of the last Start that stopped early).
    [[nodiscard]] xol::GenerationSummary LastSummary() const;
    // Held by the progress page while it connects to or disconnects from the progress Signal.
    [[nodiscard]] std::mutex& ProgressLock() { return progressLock_; }

private:
    struct Job;

    // The job's record with the bindings of now (defaults filled in); null while one runs.
    [[nodiscard]] std::shared_ptr<Job> BeginJob();
    [[nodiscard]] xol::GenerationOutcome StopEarly(const std::shared_ptr<Job>& job, xol::GenerationOutcome outcome,
                                                   std::u16string detail, bool progressOpen);
    void Queue(const std::shared_ptr<Job>& job, std::function<void()> task);
    [[nodiscard]] WorkerPool& PoolFor(const GenerationBindings& bindings);
    void TaskEnded();
    void Count(const std::shared_ptr<Job>& job, std::size_t slot, xol::OutputResult result, std::uint8_t imageFormat,
               std::uint16_t width, std::uint16_t height);
    // On the worker that ran the last output: the companion files of what was written.
    static void WriteCompanions(Job& job);
    void PostStep(const std::shared_ptr<Job>& job);
    void Step(const std::shared_ptr<Job>& job);
    void Finish(const std::shared_ptr<Job>& job);
    [[nodiscard]] xol::GenerationSummary WaitForEnd(xol::GenerationOutcome started);

    mutable std::mutex mutex_; // guards the members below
    std::condition_variable changed_;
    xol::GenerationBindings bindings_;
    std::shared_ptr<Job> job_; // the running job, if any
    xol::GenerationSummary last_;
    std::size_t outstanding_ = 0; // queued tasks that have not ended yet

    std::mutex progressLock_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // steps queued on a UI dispatcher check it
    std::unique_ptr<WorkerPool> ownPool_; // when the bindings name no pool; joined before the members above go
};

} // namespace xol
