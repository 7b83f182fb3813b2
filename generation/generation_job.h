// GenerationJob, the generation job: one instance per front end (the desktop's lives as long as
// its window), reused by every generation. Start prepares on the calling (UI) thread, creates
// every output folder, then runs one job on the JobRunner: a first part opens the source on a
// worker and fans out into one part per output; each finished part posts a progress step where
// the runner posts completions (the UI thread in the desktop), and the step that sees
// done == total ends the job exactly once (progress closed, the summary handed to the
// observer). One job at a time; Cancel sets the job's flag, which skips the outputs not yet
// started. The job reports and shows nothing itself: each front end decides what to show.
// Files: a run holds the output folder's lock (core/folder_lock.h) from before its first folder
// is made until its last file is in, waiting on a worker while another run holds it; its folders
// are made below the output folder without following a link out of it (an output whose folder
// is such a link fails alone, "folderLinkOutside"); every file is written whole (the engine's
// outputs and the companion files), and each folder is flushed to the disk once at the end.
#pragma once

#include "core/job_runner.h"
#include "generation/generation_bindings.h"
#include "generation/generation_summary.h"
#include "generation/generation_task.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace xol {

class JobSource;

class GenerationJob {
public:
    // `jobs` runs the outputs and carries the steps; it outlives the job.
    explicit GenerationJob(JobRunner& jobs, xol::GenerationBindings bindings = {});
    ~GenerationJob(); // waits for the parts of a running job
    GenerationJob(const GenerationJob&) = delete;
    GenerationJob& operator=(const GenerationJob&) = delete;

    // Replaces the bindings used by later jobs.
    void Bind(xol::GenerationBindings bindings);
    // A copy of the bindings later jobs use (to re-bind with one slot changed).
    [[nodiscard]] xol::GenerationBindings Bindings() const;

    // Generates the bound template source's items below `outputFolder`. Returns Queued when the
    // tasks are queued (the job then ends on the pool); any other value means nothing was queued.
    [[nodiscard]] xol::GenerationOutcome Start(const std::filesystem::path& outputFolder);
    // The test set from the bound source path into the desktop folder.
    [[nodiscard]] xol::GenerationOutcome StartTestSet();

    // Blocking forms for the command line and tests: start, wait for the end, return the summary.
    // Not to be called on the thread the runner posts its steps to (the UI thread in the desktop).
    [[nodiscard]] xol::GenerationSummary RunAndWait(const std::filesystem::path& outputFolder);
    [[nodiscard]] xol::GenerationSummary RunTestSetAndWait();

    // Asks the running job to stop: outputs not started yet are skipped (no file is begun for
    // them), running ones finish; the job then ends as usual with `cancelled` set in its summary.
    // False when no job runs. Any thread.
    bool Cancel();
    // Whether the running job has been asked to stop.
    [[nodiscard]] bool CancelRequested() const;

    // Posts one progress step of the running job through the runner (each finished output calls it).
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
    struct TestSetFolderPart;

    // The job's record with the bindings of now (defaults filled in); null while one runs.
    [[nodiscard]] std::shared_ptr<Job> BeginJob();
    [[nodiscard]] xol::GenerationOutcome StopEarly(const std::shared_ptr<Job>& job, xol::GenerationOutcome outcome,
                                                   std::u16string detail, bool progressOpen,
                                                   std::filesystem::path failedFolder = {});
    // StopEarly from a worker, through the runner's poster.
    void PostStopEarly(const std::shared_ptr<Job>& job, xol::GenerationOutcome outcome, std::u16string detail,
                       std::filesystem::path failedFolder);
    // Stops the job when the output folder is missing and the bindings say a missing one is not made.
    [[nodiscard]] std::optional<xol::GenerationOutcome> MissingOutputFolder(const std::shared_ptr<Job>& job,
                                                                            const std::filesystem::path& folder);
    enum class LockStep : std::uint8_t { Go, Wait, Busy };
    // Takes the output folder's lock, or says the first part has to wait for it (the observer is
    // told), or that the job stops (bound not to wait).
    [[nodiscard]] LockStep LockOutputFolder(const std::shared_ptr<Job>& job);
    // On the runner: the first part (after the lock and the folders, when it had to wait for
    // them) opens the source and fans out into one part per output.
    void QueueOutputs(const std::shared_ptr<Job>& job, std::vector<xol::GenerationTask> tasks,
                      std::set<std::filesystem::path> foldersToMake, bool waitForLock);
    void QueueTestSet(const std::shared_ptr<Job>& job, const std::filesystem::path& desktop, std::vector<xol::TestSetSize> sizes,
                      bool waitForLock);
    void WriteTestSetFolder(const std::shared_ptr<Job>& job, JobSource& source, const TestSetFolderPart& part,
                            const CancelFlag& cancel);
    void Count(const std::shared_ptr<Job>& job, std::size_t slot, xol::OutputResult result, std::uint8_t imageFormat,
               std::uint16_t width, std::uint16_t height);
    // On the worker that ran the last output: the companion files of what was written.
    static void WriteCompanions(Job& job);
    void PostStep(const std::shared_ptr<Job>& job);
    void Step(const std::shared_ptr<Job>& job);
    void Finish(const std::shared_ptr<Job>& job);
    [[nodiscard]] xol::GenerationSummary WaitForEnd(xol::GenerationOutcome started);

    JobRunner& jobs_;
    mutable std::mutex mutex_; // guards the members below
    std::condition_variable changed_;
    xol::GenerationBindings bindings_;
    std::shared_ptr<Job> job_; // the running job, if any
    xol::GenerationSummary last_;
    std::vector<std::shared_ptr<CancelFlag>> started_; // jobs on the runner whose parts may still run

    std::mutex progressLock_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // steps posted to the UI thread check it
};

} // namespace xol
