/*
 * Runs one generation or test-set job at a time and reports its end to the bound observer. Start
 * and StartTestSet prepare everything on the calling thread (templates, plan, folders, the output
 * folder's lock), or stop early through StopEarly, which records a summary with no part queued. A
 * queued job runs as parts on the JobRunner: for a generation, each wave of sets opens its
 * distinct source files once, and the last opening part queues one part per output and then opens
 * the next wave. Each output ends in Count, which stores its result and posts a Step; the Step
 * that sees done == total calls Finish exactly once. mutex_ guards job_, last_, started_ and
 * bindings_, and changed_ wakes WaitForEnd when job_ is cleared.
 */
#include "generation/generation_job.h"
#include "generation/generation_job_state.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "core/folder_lock.h"
#include "core/folders.h"
#include "core/logger.h"
#include "core/path_text.h"
#include "core/paths.h"
#include "core/text.h"
#include "generation/app_identity.h"
#include "generation/companion_files.h"
#include "generation/generation_plan.h"
#include "generation/generation_task.h"
#include "generation/job_source.h"
#include "generation/output_path.h"
#include "generation/output_rules.h"
#include "generation/picture_facts.h"
#include "generation/stale_files.h"
#include "generation/picture_source.h"
#include "library/image_format.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace xol {

using xol::GenerationOutcome;
using xol::GenerationSummary;
using xol::OutputResult;

namespace fs = std::filesystem;

// Job and Wave: generation/generation_job_state.h

namespace {

// Messages compared in Count and Finish: kCancelled makes an output count as skipped rather than
// failed, and an output failing with kUnsafeName is not reported to the tracker.
constexpr std::u16string_view kUnsafeName = u"unsafeName";
constexpr std::u16string_view kFolderFailed = u"folderFailed";
constexpr std::u16string_view kFolderLinkOutside = u"folderLinkOutside";
constexpr std::u16string_view kCancelled = u"cancelled";

// Converts a path's display form to UTF-16 for log lines, observer text and summary details.
std::u16string Shown(const fs::path& path) { return xol::FromUtf8(xol::DisplayPath(path)); }

// Why a collected template list cannot be generated, if it cannot.
struct EarlyStop {
    GenerationOutcome outcome;
    std::u16string detail;
};
// The checks run in this order, so a list that is unavailable gives NoSelection even when it is
// also empty. The cap is 65535 because the progress and summary counts are 16-bit: 65536 items
// gives TooMany.
std::optional<EarlyStop> Refusal(const xol::TemplateList& list) {
    if (!list.available) return EarlyStop{GenerationOutcome::NoSelection, u"no group selected"};
    if (list.items.empty()) return EarlyStop{GenerationOutcome::NoTemplates, u"no image template to generate"};
    if (list.items.size() > std::numeric_limits<std::uint16_t>::max())
        return EarlyStop{GenerationOutcome::TooMany, u"more than 65535 templates in one generation"};
    return std::nullopt;
}

// The engine calls of a job: a source decoded once with the real engine; a test double bound in
// place of the engine is called once per output.
PreparedEngine PreparedFor(const xol::GenerationBindings& bindings) {
    // The prepared calls are passed on only when the bound engine call equals the default one; any
    // other engine gets three nulls.
    if (bindings.engine == kDefaultEngineCall) return bindings.prepared;
    return PreparedEngine{nullptr, nullptr, nullptr};
}

fs::path WithoutTrailingSeparator(fs::path folder) {
    // A root such as "/" has no relative path and is kept as it is.
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path(); // "out/" is "out"
    return folder;
}

// The written outputs that show the file-type icon in place of a picture the source should have been.
std::uint16_t CountFromFileIcon(const std::vector<OutputResult>& outputs, const fs::path& sourcePath) {
    const auto fromIcon = [](const OutputResult& output) {
        return output.succeeded && output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon);
    };
    // The cast below cannot overflow, because Start and StartTestSet refuse more than 65535
    // outputs.
    const auto count = std::count_if(outputs.begin(), outputs.end(), fromIcon);
    // the file is read once, and only when the engine used an icon at all
    if (count == 0 || !xol::LooksLikePicture(sourcePath.string())) return 0; // the path's bytes
    return static_cast<std::uint16_t>(count);
}

} // namespace

// --- the job ----------------------------------------------------------------------------------

GenerationJob::GenerationJob(JobRunner& jobs, xol::GenerationBindings bindings)
    : jobs_(jobs), bindings_(std::move(bindings)) {}

// Copies the flags under the lock and waits outside it, so mutex_ is not held while the parts of
// started jobs run to their end.
GenerationJob::~GenerationJob() {
    std::vector<std::shared_ptr<CancelFlag>> started;
    {
        std::lock_guard lock(mutex_);
        started = started_;
    }
    for (const auto& flag : started) jobs_.Wait(*flag);
}

void GenerationJob::Bind(xol::GenerationBindings bindings) {
    std::lock_guard lock(mutex_);
    // A running job keeps the copy taken in BeginJob, so this affects only jobs begun later.
    bindings_ = std::move(bindings);
}

xol::GenerationBindings GenerationJob::Bindings() const {
    std::lock_guard lock(mutex_);
    return bindings_;
}

bool GenerationJob::Running() const {
    std::lock_guard lock(mutex_);
    return job_ != nullptr;
}

GenerationProgress GenerationJob::CurrentProgress() const {
    std::lock_guard lock(mutex_);
    if (!job_) return {};
    // The counters are atomics read while workers may still update them, so done and succeeded can
    // come from slightly different moments.
    return {job_->done.load(), job_->total, job_->succeeded.load()};
}

GenerationSummary GenerationJob::LastSummary() const {
    std::lock_guard lock(mutex_);
    return last_;
}

// Returns null when a job is already recorded; Start and StartTestSet turn that into Busy. The
// bindings are copied under the same lock that claims job_, so a Bind racing with the start cannot
// split them.
std::shared_ptr<GenerationJob::Job> GenerationJob::BeginJob() {
    auto job = std::make_shared<Job>();
    {
        std::lock_guard lock(mutex_);
        if (job_) return nullptr;
        job_ = job;
        job->bindings = bindings_;
        // the jobs whose parts may still run (the last part of a job ends just after its end step)
        std::erase_if(started_, [this](const auto& flag) { return !jobs_.Running(*flag); });
        // Recording the flag lets the destructor wait for this job's parts, even after Finish has
        // cleared job_.
        started_.push_back(job->cancel);
    }
    auto& bindings = job->bindings;
    // A default observer is filled in, so every later step can dereference it without a check.
    if (!bindings.observer) bindings.observer = std::make_shared<xol::GenerationObserver>();
    return job;
}

GenerationJob::LockStep GenerationJob::LockOutputFolder(const std::shared_ptr<Job>& job) {
    // The lock lives in the job, so it stays held past this call until the job releases it;
    // StopEarly releases it first.
    job->lock = std::make_unique<xol::FolderLock>(job->root);
    switch (job->lock->TryTake()) {
    case xol::FolderLock::State::Held: return LockStep::Go;
    case xol::FolderLock::State::Unavailable:
        // a file system without such locks (some network mounts): the run goes on unguarded
        xol::WriteLog(xol::LogLevel::Warning, u"GenerationJob : the output folder '" + Shown(job->root) +
                                                  u"' cannot be locked (" + xol::FromUtf8(xol::FileErrorReason(job->lock->Error())) +
                                                  u"): another run into it is not kept out");
        return LockStep::Go;
    case xol::FolderLock::State::Busy: break;
    }
    // Busy stops the job only when the bindings say not to wait; otherwise the first part waits on
    // a worker.
    if (!job->bindings.waitForFolder) return LockStep::Busy;
    xol::WriteLog(xol::LogLevel::Information, u"GenerationJob : waiting for another run into '" + Shown(job->root) + u"'");
    job->bindings.observer->WaitingForFolder(job->root);
    return LockStep::Wait;
}

std::optional<GenerationOutcome> GenerationJob::MissingOutputFolder(const std::shared_ptr<Job>& job, const fs::path& folder) {
    std::error_code error;
    // When the bindings let a missing folder be made, nothing is checked here. An error from
    // is_directory counts as missing.
    if (job->bindings.makeOutputFolder || fs::is_directory(folder, error)) return std::nullopt;
    // Passing job->progressOpen closes the progress only if it was opened: it is not yet open in
    // Start, but it is in StartTestSet.
    return StopEarly(job, GenerationOutcome::FolderFailed, u"the output folder '" + Shown(folder) + u"' does not exist",
                     job->progressOpen, folder);
}

GenerationOutcome GenerationJob::Start(const fs::path& outputFolder) {
    const auto job = BeginJob();
    if (!job) return GenerationOutcome::Busy;
    auto& bindings = job->bindings;
    // This stops before the overlay is shown, so StopEarly has nothing to hide and no progress to
    // close.
    if (!bindings.templates) return StopEarly(job, GenerationOutcome::NoSelection, u"no template source", false);
    bindings.observer->ShowOverlay();
    job->overlayShown = true;
    std::vector<xol::SourceSet> sets;
    // Explicit source sets win over the single bound source path; with neither bound, one set with
    // an empty path is used.
    if (bindings.sources) sets = bindings.sources();
    else sets.push_back(xol::MainOnly(bindings.sourcePath ? bindings.sourcePath() : fs::path()));
    if (sets.empty()) sets.emplace_back(); // no source: every output fails as the engine says
    // The first set's main file stands for the whole run in the app identity, the summary's
    // sourcePath and the file-icon count.
    job->sourcePath = sets.front().Main();

    xol::TemplateList list = bindings.templates->Collect();
    if (auto refused = Refusal(list)) return StopEarly(job, refused->outcome, std::move(refused->detail), false);
    // Templates and sets multiply: 300 templates × 219 sets = 65700 outputs, so the run is refused
    // even though each count alone fits.
    if (list.items.size() * sets.size() > std::numeric_limits<std::uint16_t>::max())
        return StopEarly(job, GenerationOutcome::TooMany, u"more than 65535 outputs in one generation", false);
    // Names that hold the app's identifier get it before any path is made (one identifier for the
    // run: the sets share their templates' names).
    const xol::AppIdentity identity = xol::ResolveAppIdentity(list.groupOptions, list.groupName, xol::PathText(job->sourcePath));
    xol::PutAppId(list, identity.id);
    job->groupName = list.groupName;
    xol::PlanRefusal refusal;
    auto plan = xol::PlanGeneration(std::move(list), std::move(sets), outputFolder, refusal);
    // A plan the planner refuses stops as FolderFailed, with the planner's own detail.
    if (!plan) return StopEarly(job, GenerationOutcome::FolderFailed, std::move(refusal.detail), false);
    // Checked before OpenProgress, so the early stop does not close a progress that was never
    // opened.
    if (auto missing = MissingOutputFolder(job, outputFolder)) return *missing;
    job->root = outputFolder;
    job->plan = std::move(*plan);
    job->total = static_cast<std::uint32_t>(job->plan.outputs.size());
    job->outputs.resize(job->total);
    // With one set, the summary points at that set's base folder; with several, at the given
    // folder. "out/" becomes "out".
    job->outputFolder = WithoutTrailingSeparator(job->plan.sets.size() == 1 ? job->plan.sets.front().base : outputFolder);
    // The cast is within range because of the check at the product of templates and sets.
    bindings.observer->OpenProgress(static_cast<std::uint16_t>(job->total));
    job->progressOpen = true;

    // Tasks are made before the root, so the waves and PrepareFolders can rely on them.
    job->MakeTasks();
    if (auto problem = job->MakeRoot()) return StopEarly(job, GenerationOutcome::FolderFailed, std::move(*problem), true, job->root);
    const LockStep lock = LockOutputFolder(job);
    if (lock == LockStep::Busy)
        return StopEarly(job, GenerationOutcome::FolderBusy, u"another run is writing into '" + Shown(job->root) + u"'", true,
                         job->root);
    // Every folder exists before the first output is queued (after the wait, when there is one).
    if (lock == LockStep::Go) {
        if (auto failed = job->PrepareFolders())
            return StopEarly(job, GenerationOutcome::FolderFailed, std::move(failed->problem), true, std::move(failed->folder));
    }
    // The tally counts a start only for jobs that reach the runner.
    if (bindings.tally) bindings.tally->JobStarted();
    if (lock == LockStep::Wait) WaitThenOpen(job);
    else OpenWave(job, 0);
    return GenerationOutcome::Queued;
}

// Runs on a worker: a failure to prepare folders there is posted back through PostStopEarly rather
// than ending the job on the worker, and no wave opens after it.
void GenerationJob::WaitThenOpen(const std::shared_ptr<Job>& job) {
    jobs_.RunParts(job->cancel, {[this, job](const CancelFlag& cancel) {
        if (job->WaitForLock(cancel)) {
            if (auto failed = job->PrepareFolders()) {
                PostStopEarly(job, GenerationOutcome::FolderFailed, std::move(failed->problem), std::move(failed->folder));
                return;
            }
        }
        // Cancelled while it waited: no folder is made, no source decoded, every output is skipped.
        OpenWave(job, 0);
    }});
}

// Sets open in waves of kSetsOpenTogether: with k of them, the sets [0, k) open first, then [k,
// 2k), and so on, each wave started from the end of the previous one's queueing.
void GenerationJob::OpenWave(const std::shared_ptr<Job>& job, std::size_t firstSet) {
    auto wave = std::make_shared<Wave>();
    wave->firstSet = firstSet;
    wave->endSet = std::min(job->plan.sets.size(), firstSet + kSetsOpenTogether);
    // Every file the outputs of these sets are made from, with the first task that uses it (its
    // records tell the engine how the source will be used).
    std::map<fs::path, std::size_t> files;
    for (std::size_t t = 0; t < job->tasks.size(); ++t) {
        const xol::GenerationTask& task = job->tasks[t];
        if (task.set < wave->firstSet || task.set >= wave->endSet) continue;
        // Keyed by path, each distinct file is opened once per wave; emplace keeps the first task
        // that names it, and that task's records describe the file to the engine.
        files.emplace(task.sourcePath, t);
        if (!task.smallSourcePath.empty()) files.emplace(task.smallSourcePath, t);
    }
    // The counter is set before any opening part runs, so it reaches zero exactly once.
    wave->opening = files.size();
    std::vector<JobWork> parts;
    for (const auto& [path, first] : files) {
        parts.push_back([this, job, wave, path = path, first = first](const CancelFlag& cancel) {
            std::shared_ptr<JobSource> source;
            if (!cancel.Cancelled()) { // a cancelled job skips every output: nothing to decode
                EngineSource unused;
                EngineOutput output;
                // The records of the first task only are used to open the file; the EngineSource
                // filled alongside is discarded.
                xol::FillGenerationRecords(job->tasks[first], unused, output);
                source = JobSource::Open(path, output, job->bindings.engine, PreparedFor(job->bindings));
                if (source->OpenFailure())
                    xol::WriteLog(xol::LogLevel::Error, u"GenerationJob : the source \"" + Shown(path) + u"\" cannot be used: " +
                                                            *source->OpenFailure());
            }
            {
                std::lock_guard guard(wave->lock);
                // A cancelled part still stores a null source and counts down, so the wave's
                // outputs are still queued and each is recorded.
                wave->sources[path] = std::move(source);
            }
            // fetch_sub returns the old value, so only the part that takes the counter from 1 to 0
            // queues the outputs, after every source is stored.
            if (wave->opening.fetch_sub(1) == 1) QueueWaveOutputs(job, wave);
        });
    }
    if (parts.empty()) { // no task in these sets (cannot happen with a plan of items)
        QueueWaveOutputs(job, wave);
        return;
    }
    jobs_.RunParts(job->cancel, std::move(parts));
}

// slots maps each wave-task index to its job-task index, because LargestFirst returns indices into
// waveTasks. For tasks 5, 6 and 7, an order of {2, 0, 1} queues slots 7, 5, 6.
void GenerationJob::QueueWaveOutputs(const std::shared_ptr<Job>& job, const std::shared_ptr<Wave>& wave) {
    // One part per output of the wave's sets, the largest outputs first across every set (so no big
    // output starts last and leaves one core working alone).
    std::vector<std::size_t> slots;
    std::vector<xol::GenerationTask> waveTasks;
    for (std::size_t t = 0; t < job->tasks.size(); ++t) {
        if (job->tasks[t].set < wave->firstSet || job->tasks[t].set >= wave->endSet) continue;
        slots.push_back(t);
        waveTasks.push_back(job->tasks[t]);
    }
    std::vector<JobWork> parts;
    parts.reserve(slots.size());
    for (const std::size_t i : xol::LargestFirst(waveTasks)) {
        const std::size_t slot = slots[i];
        const xol::GenerationTask& task = job->tasks[slot];
        // The sources are looked up while the wave's map still holds them; the map is cleared just
        // below.
        auto source = wave->Source(task.sourcePath);
        auto small = task.smallSourcePath.empty() ? nullptr : wave->Source(task.smallSourcePath);
        // The outputs share their sources; the one that ends last closes each before the job reports its end.
        parts.push_back([this, job, slot, source = std::move(source), small = std::move(small)](const CancelFlag& cancel) mutable {
            const xol::GenerationTask& task = job->tasks[slot];
            OutputResult result = job->Write(source.get(), small.get(), task, cancel);
            source.reset();
            small.reset();
            // Count receives the output's own slot, so results land in plan order whatever order
            // the parts finish in.
            Count(job, slot, std::move(result), task.item.imageFormat, task.item.width, task.item.height, task.sourcePath);
        });
    }
    {
        std::lock_guard guard(wave->lock);
        wave->sources.clear(); // the parts hold them now
    }
    jobs_.RunParts(job->cancel, std::move(parts));
    // The next sets open behind these outputs, on workers the wave's tail leaves free.
    if (wave->endSet < job->plan.sets.size()) OpenWave(job, wave->endSet);
}

GenerationOutcome GenerationJob::StartTestSet() {
    const auto job = BeginJob();
    if (!job) return GenerationOutcome::Busy;
    auto& bindings = job->bindings;
    // A test set reports no failure to the tracker and no success to the tally, and never counts
    // as started there.
    job->sendsEvents = false;

    job->sourcePath = bindings.sourcePath ? bindings.sourcePath() : fs::path();
    // Checked before the overlay is shown, so this stop has nothing to hide or close.
    if (job->sourcePath.empty()) return StopEarly(job, GenerationOutcome::NoSource, u"no source picture", false);
    std::vector<xol::TestSetSize> sizes = bindings.testSetSizes;
    if (sizes.empty()) sizes.assign(xol::kTestSetSizes.begin(), xol::kTestSetSizes.end());
    // Each format is written uncropped and cropped at every size: 3 formats and 5 sizes give 2 × 3
    // × 5 = 30 outputs.
    const std::size_t count = 2 * xol::ImageFormatsByLabel().size() * sizes.size();
    if (count > std::numeric_limits<std::uint16_t>::max())
        return StopEarly(job, GenerationOutcome::TooMany, u"too many test-set sizes", false);

    bindings.observer->ShowOverlay();
    job->overlayShown = true;
    job->total = static_cast<std::uint32_t>(count);
    bindings.observer->OpenProgress(static_cast<std::uint16_t>(count));
    job->progressOpen = true;

    const fs::path desktop =
        bindings.desktopFolder ? bindings.desktopFolder() : xol::TextPath(xol::DesktopFolder()).value_or(fs::path());
    if (desktop.empty()) return StopEarly(job, GenerationOutcome::NoDesktop, u"no desktop folder", true);
    if (auto missing = MissingOutputFolder(job, desktop)) return *missing;
    job->outputs.resize(count);
    // The locked root is the desktop itself, while the summary's output folder is the test-set
    // folder below it.
    job->root = desktop;
    job->outputFolder = desktop / xol::ToUtf8(xol::kTestSetFolderName);
    if (auto problem = job->MakeRoot()) return StopEarly(job, GenerationOutcome::FolderFailed, std::move(*problem), true, desktop);
    const LockStep lock = LockOutputFolder(job);
    if (lock == LockStep::Busy)
        return StopEarly(job, GenerationOutcome::FolderBusy, u"another run is writing into '" + Shown(desktop) + u"'", true, desktop);
    QueueTestSet(job, desktop, std::move(sizes), lock == LockStep::Wait);
    return GenerationOutcome::Queued;
}

// One part of the test set: one format and fit, every size, into the format's folder.
struct GenerationJob::TestSetFolderPart {
    fs::path desktop;
    std::vector<xol::TestSetSize> sizes;
    std::uint8_t format = 0;
    bool crop = false;
    // Slots run in format-then-fit order, each part taking a block of sizes.size() slots.
    std::size_t first = 0; // the slot of its first output
};

void GenerationJob::QueueTestSet(const std::shared_ptr<Job>& job, const fs::path& desktop, std::vector<xol::TestSetSize> sizes,
                                 bool waitForLock) {
    // A first part (after the output folder's lock, when another run holds it) opens the source
    // once and fans out into one part per format and fit.
    jobs_.RunParts(job->cancel, {[this, job, desktop, sizes, waitForLock](const CancelFlag& cancel) {
        // The wait's result is dropped: after a cancelled wait the parts still run and record
        // every output as cancelled.
        if (waitForLock) (void)job->WaitForLock(cancel);
        EngineOutput probe;
        probe.fitMode = 2;
        const auto source = JobSource::Open(job->sourcePath, probe, job->bindings.engine,
                                            cancel.Cancelled() ? PreparedEngine{nullptr, nullptr, nullptr} : PreparedFor(job->bindings));
        // With 5 sizes, the first format takes slots 0–4 uncropped and 5–9 cropped, and the next
        // format starts at 10.
        std::size_t slot = 0;
        std::vector<JobWork> parts;
        for (const auto formatRow : xol::ImageFormatsByLabel()) {
            const auto format = static_cast<std::uint8_t>(formatRow);
            for (const bool crop : {false, true}) {
                // Every part shares the one opened source through the captured pointer.
                parts.push_back([this, job, desktop, sizes, format, crop, source, first = slot](const CancelFlag& cancel) {
                    WriteTestSetFolder(job, *source, TestSetFolderPart{desktop, sizes, format, crop, first}, cancel);
                });
                slot += sizes.size();
            }
        }
        jobs_.RunParts(job->cancel, std::move(parts));
    }});
}

void GenerationJob::WriteTestSetFolder(const std::shared_ptr<Job>& job, JobSource& source, const TestSetFolderPart& part,
                                       const CancelFlag& cancel) {
    const fs::path folder = xol::TestSetFolder(part.desktop, part.format);
    // The folder is prepared once per part; a cancelled part leaves it alone, and the problem then
    // stays empty.
    const Job::FolderProblem problem = cancel.Cancelled() ? Job::FolderProblem{} : job->PrepareFolder(folder);
    if (!problem.problem.empty()) xol::WriteLog(xol::LogLevel::Error, u"GenerationJob : " + problem.problem);
    // Every size yields exactly one result, which is cancelled, a folder failure or the engine's
    // write, so the job's count still reaches its total.
    for (std::size_t i = 0; i < part.sizes.size(); ++i) {
        const auto [width, height] = part.sizes[i];
        OutputResult result;
        result.path = folder / xol::ToUtf8(xol::TestSetFileName(part.sizes[i], part.crop, part.format));
        if (cancel.Cancelled()) {
            result.message = kCancelled;
        } else if (!problem.problem.empty()) {
            result.message = problem.linkOutside ? kFolderLinkOutside : kFolderFailed;
        } else {
            // Recording the path lets the progress step show which file is being written.
            job->Began(result.path);
            EngineOutput output = xol::TestSetOutput(part.sizes[i], part.crop, part.format, result.path);
            result = source.Write(output);
        }
        Count(job, part.first + i, std::move(result), part.format, width, height, job->sourcePath);
    }
}

GenerationSummary GenerationJob::RunAndWait(const fs::path& outputFolder) {
    return WaitForEnd(Start(outputFolder));
}

GenerationSummary GenerationJob::RunTestSetAndWait() {
    return WaitForEnd(StartTestSet());
}

GenerationSummary GenerationJob::WaitForEnd(GenerationOutcome started) {
    // Busy returns at once without touching last_, which belongs to the running job.
    if (started == GenerationOutcome::Busy) {
        GenerationSummary busy;
        busy.outcome = GenerationOutcome::Busy;
        busy.detail = u"a generation is already running";
        return busy;
    }
    std::unique_lock lock(mutex_);
    // After an early stop job_ is already null, so this returns at once with that stop's summary;
    // a queued job is waited for until Finish clears job_.
    changed_.wait(lock, [this] { return job_ == nullptr; });
    return last_;
}

bool GenerationJob::Cancel() {
    std::lock_guard lock(mutex_);
    if (!job_) return false;
    // Only the flag is set; parts check it, and the job ends through its usual steps.
    job_->cancel->Cancel();
    return true;
}

bool GenerationJob::CancelRequested() const {
    std::lock_guard lock(mutex_);
    return job_ && job_->cancel->Cancelled();
}

void GenerationJob::UpdateProgressBar() {
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(mutex_);
        // The job is copied under the lock and the step is posted outside it.
        job = job_;
    }
    if (job) PostStep(job);
}

void GenerationJob::PostStopEarly(const std::shared_ptr<Job>& job, GenerationOutcome outcome, std::u16string detail,
                                  fs::path failedFolder) {
    // The weak pointer makes the posted call do nothing once the GenerationJob is destroyed;
    // progressOpen is read only when it runs.
    jobs_.Post([this, job, outcome, detail = std::move(detail), failedFolder = std::move(failedFolder),
                alive = std::weak_ptr<int>(alive_)]() mutable {
        if (!alive.expired()) (void)StopEarly(job, outcome, std::move(detail), job->progressOpen, std::move(failedFolder));
    });
}

GenerationOutcome GenerationJob::StopEarly(const std::shared_ptr<Job>& job, GenerationOutcome outcome, std::u16string detail,
                                           bool progressOpen, fs::path failedFolder) {
    // The lock is released first, so another run waiting on the folder can take it.
    if (job->lock) job->lock->Release();
    auto& observer = *job->bindings.observer;
    if (progressOpen) observer.CloseProgress();
    if (job->overlayShown) {
        const auto shown = job->bindings.observer;
        jobs_.Post([shown] { shown->HideOverlay(); });
    }
    GenerationSummary summary;
    summary.outcome = outcome;
    summary.detail = std::move(detail);
    summary.failedFolder = std::move(failedFolder);
    // The counters are zero unless outputs ran.
    summary.succeeded = static_cast<std::uint16_t>(job->succeeded.load());
    summary.total = static_cast<std::uint16_t>(job->total);
    summary.createdFolders = job->CreatedFolders();
    // The observer gets the summary before job_ is cleared, so a caller woken in WaitForEnd finds
    // the observer already told.
    observer.Finished(summary);
    {
        std::lock_guard lock(mutex_);
        last_ = std::move(summary);
        job_.reset();
    }
    changed_.notify_all();
    return outcome;
}

void GenerationJob::Count(const std::shared_ptr<Job>& job, std::size_t slot, OutputResult result, std::uint8_t imageFormat,
                          std::uint16_t width, std::uint16_t height, const fs::path& sourcePath) {
    if (result.succeeded) {
        job->succeeded.fetch_add(1);
    } else if (result.message == kCancelled) {
        job->skipped.fetch_add(1);
    } else if (job->sendsEvents && job->bindings.tracker && result.message != kUnsafeName) {
        job->bindings.tracker->GenerationFailed(xol::ToUtf8(xol::ExtensionForImageFormat(imageFormat)), width, height,
                                                Shown(sourcePath.filename()));
    }
    // The result is stored before ran is counted, so the part that sees the last ran finds every
    // result in place.
    job->outputs[slot] = std::move(result);
    // The last output to run writes the companion files, lists the stale pictures and flushes
    // the folders before the job can end.
    if (job->ran.fetch_add(1) + 1 == job->total) {
        WriteCompanions(*job);
        ListStaleFiles(*job);
        job->FilesDone();
    }
    job->done.fetch_add(1);
    PostStep(job);
}

void GenerationJob::PostStep(const std::shared_ptr<Job>& job) {
    jobs_.Post([this, job, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        Step(job);
    });
}

void GenerationJob::Step(const std::shared_ptr<Job>& job) {
    // try_lock skips the update rather than waiting while the progress page holds the lock to
    // connect or disconnect; a later step shows newer counts.
    if (progressLock_.try_lock()) {
        job->bindings.observer->Progress(static_cast<std::uint16_t>(job->done.load()), static_cast<std::uint16_t>(job->total));
        job->bindings.observer->Writing(Shown(job->Current()));
        progressLock_.unlock();
    }
    // Several steps can see done == total (UpdateProgressBar posts steps too); the exchange lets
    // only the first call Finish.
    if (job->done.load() == job->total && !job->finished.exchange(true)) Finish(job);
}

void GenerationJob::Finish(const std::shared_ptr<Job>& job) {
    auto& observer = *job->bindings.observer;
    observer.CloseProgress();
    observer.HideOverlay();

    GenerationSummary summary;
    summary.outcome = GenerationOutcome::Finished;
    summary.succeeded = static_cast<std::uint16_t>(job->succeeded.load());
    summary.total = static_cast<std::uint16_t>(job->total);
    summary.cancelled = job->cancel->Cancelled();
    summary.skipped = static_cast<std::uint16_t>(job->skipped.load());
    // Skipped outputs are not failures: 10 total, 7 succeeded and 2 cancelled give 1 failed.
    summary.failed = static_cast<std::uint16_t>(summary.total - summary.succeeded - summary.skipped);
    summary.outputs = job->outputs;
    summary.companionFiles = job->companions.files;
    summary.companionsFailed = job->companions.failed;
    summary.headSnippet = job->companions.headSnippet;
    summary.companionNotes = job->companions.notes;
    summary.companionWarnings = job->companions.warnings;
    summary.createdFolders = job->CreatedFolders();
    summary.fallbacks = job->plan.fallbacks;
    summary.staleFiles = job->stale;
    summary.complete = job->plan.groupOptions.complete;
    // Set folders are listed only when the run had several sets; one set is already the output
    // folder.
    if (job->plan.sets.size() > 1)
        for (const auto& set : job->plan.sets) summary.setFolders.push_back(set.sources.folder);
    for (const OutputResult& output : summary.outputs)
        if (!output.succeeded && output.message != kCancelled)
            xol::WriteLog(xol::LogLevel::Warning, u"GenerationJob : not written: \"" + Shown(output.path) + u"\": " + output.message);
    // every broken rule with its measured value, for the desktop's user (the toast counts them)
    for (const OutputResult& output : summary.outputs)
        for (const RuleBreak& broken : output.ruleBreaks)
            xol::WriteLog(broken.fails ? xol::LogLevel::Error : xol::LogLevel::Warning,
                          u"GenerationJob : \"" + Shown(output.path) + u"\": " + xol::FromUtf8(xol::RuleBreakText(broken)));
    summary.outputFolder = job->outputFolder;
    summary.sourcePath = job->sourcePath;
    summary.fromFileIcon = CountFromFileIcon(summary.outputs, job->sourcePath);
    const bool allWritten = summary.succeeded == summary.total;
    // The tally hears of success only when every output was written and the job sends events,
    // which test sets do not.
    if (allWritten && job->sendsEvents && job->bindings.tally) job->bindings.tally->JobSucceeded();
    observer.Finished(summary);
    {
        std::lock_guard lock(mutex_);
        last_ = std::move(summary);
        // job_ is cleared only if it is still this job, and only after the observer got the
        // summary.
        if (job_ == job) job_.reset();
    }
    changed_.notify_all();
}

} // namespace xol
