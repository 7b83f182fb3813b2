#include "generation/generation_job.h"

#include "core/folders.h"
#include "core/logger.h"
#include "core/paths.h"
#include "core/text.h"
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
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace xol {

using xol::GenerationOutcome;
using xol::GenerationSummary;
using xol::OutputResult;

struct GenerationJob::Job {
    xol::GenerationBindings bindings; // the bindings at Start, defaults filled in
    std::u16string sourcePath;        // the test set's source; for a template job the first set's main source
    std::u16string outputFolder; // where the files go (a front end may offer to open it)
    std::vector<OutputResult> outputs; // one slot per task output, written by its task only
    std::atomic<bool> finished{false};
    // The job's flag on the runner: outputs not started when it was set are skipped.
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
    bool sendsEvents = true; // the failed-generation event and the settings counters
    bool overlayShown = false;
    bool progressOpen = false;
    // This job's progress: written by its parts, read by its steps where the runner posts them.
    std::atomic<std::uint32_t> succeeded{0};
    std::atomic<std::uint32_t> done{0};
    std::atomic<std::uint32_t> skipped{0}; // outputs left out by a cancel
    std::atomic<std::uint32_t> ran{0};   // outputs that have run; `done` follows once the companions are written
    std::uint32_t total = 0; // set before the first task is queued
    // A template job: its plan (sets, items, slots, paths) and one task per planned output.
    xol::GenerationPlan plan;
    std::vector<xol::GenerationTask> tasks;
    xol::CompanionResult companions; // of every set
    std::vector<std::u16string> stale;
    std::mutex currentLock;  // guards `current`
    std::u16string current;  // the output a worker began last
    std::mutex foldersLock;  // guards `createdFolders` (the test set prepares folders on workers)
    std::vector<std::u16string> createdFolders;

    void Began(const std::u16string& path) {
        std::lock_guard lock(currentLock);
        current = path;
    }
    [[nodiscard]] std::u16string Current() {
        std::lock_guard lock(currentLock);
        return current;
    }
    void Created(std::vector<std::u16string> folders) {
        std::lock_guard lock(foldersLock);
        for (auto& folder : folders) // two test-set tasks may both find a folder missing
            if (std::find(createdFolders.begin(), createdFolders.end(), folder) == createdFolders.end())
                createdFolders.push_back(std::move(folder));
    }
    [[nodiscard]] std::vector<std::u16string> CreatedFolders() {
        std::lock_guard lock(foldersLock);
        return createdFolders;
    }

    // One task per planned output; a refused name fails its own template and nothing else.
    void MakeTasks();
    // Creates a folder that files can be written into and keeps the folders that call made;
    // empty on success, else what went wrong.
    [[nodiscard]] std::u16string PrepareFolder(const std::u16string& folder);
    struct FolderProblem {
        std::u16string folder, problem;
    };
    // Every folder in turn; the first that cannot be made stops it.
    [[nodiscard]] std::optional<FolderProblem> PrepareFolders(const std::set<std::u16string>& folders);
    // On an output's worker: the output written and its rules checked, or why not (left out by a
    // cancel, a refused name). `small`: the source of an icon file's small frames, if any.
    [[nodiscard]] xol::OutputResult Write(const JobSource* source, const JobSource* small, const xol::GenerationTask& task,
                                          const CancelFlag& cancel);
};

// The sources of the sets of one wave, by file, and how many are still being opened.
struct GenerationJob::Wave {
    std::size_t firstSet = 0, endSet = 0;
    std::mutex lock; // guards `sources`
    std::map<std::u16string, std::shared_ptr<JobSource>> sources;
    std::atomic<std::size_t> opening{0};

    [[nodiscard]] std::shared_ptr<JobSource> Source(const std::u16string& path) {
        std::lock_guard guard(lock);
        const auto it = sources.find(path);
        return it == sources.end() ? nullptr : it->second;
    }
};

namespace {

constexpr std::u16string_view kUnsafeName = u"unsafeName";
constexpr std::u16string_view kFolderFailed = u"folderFailed";
constexpr std::u16string_view kCancelled = u"cancelled";

// Creates `folder` with its missing ancestors and checks that files can be written into it.
// Empty on success, else what went wrong. The folders it created go to `created`, parents first.
std::u16string MakeWritableFolder(const std::u16string& folder, std::vector<std::u16string>& created) {
    xol::FolderCreation made = xol::CreateFolders(folder);
    created = std::move(made.created);
    if (made.error) return u"cannot create the folder " + folder + u": " + xol::FromUtf8(made.error.message());
    if (::access(xol::ToUtf8(folder).c_str(), W_OK | X_OK) != 0) return u"cannot write into the folder " + folder;
    return {};
}

// Why a collected template list cannot be generated, if it cannot.
struct EarlyStop {
    GenerationOutcome outcome;
    std::u16string detail;
};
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
    if (bindings.engine == kDefaultEngineCall) return bindings.prepared;
    return PreparedEngine{nullptr, nullptr, nullptr};
}

std::u16string WithoutTrailingSeparator(std::u16string folder) {
    while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
    return folder;
}

// The written outputs that show the file-type icon in place of a picture the source should have been.
std::uint16_t CountFromFileIcon(const std::vector<OutputResult>& outputs, const std::u16string& sourcePath) {
    const auto fromIcon = [](const OutputResult& output) {
        return output.succeeded && output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon);
    };
    const auto count = std::count_if(outputs.begin(), outputs.end(), fromIcon);
    // the file is read once, and only when the engine used an icon at all
    if (count == 0 || !xol::LooksLikePicture(xol::ToUtf8(sourcePath))) return 0;
    return static_cast<std::uint16_t>(count);
}

} // namespace

// --- the steps of a job's record ------------------------------------------------------------

void GenerationJob::Job::MakeTasks() {
    tasks.reserve(plan.outputs.size());
    for (const xol::PlannedOutput& planned : plan.outputs) {
        xol::GenerationTask task{planned.sourcePath, plan.items[planned.item], planned.path, planned.slot, {}, 0, planned.set};
        if (planned.smallFramesUpTo > 0) {
            task.smallSourcePath = plan.sets[planned.set].sources.Path(xol::SourceSlot::Small);
            task.smallFramesUpTo = planned.smallFramesUpTo;
        }
        if (task.outputPath.empty())
            xol::WriteLog(xol::LogLevel::Warning, u"GenerationJob : a template name cannot be used as a file name: \"" +
                                                      task.item.name + u"\"");
        tasks.push_back(std::move(task));
    }
}

std::u16string GenerationJob::Job::PrepareFolder(const std::u16string& folder) {
    std::vector<std::u16string> created;
    std::u16string problem = MakeWritableFolder(folder, created);
    Created(std::move(created));
    return problem;
}

std::optional<GenerationJob::Job::FolderProblem> GenerationJob::Job::PrepareFolders(const std::set<std::u16string>& folders) {
    for (const auto& folder : folders) {
        auto problem = PrepareFolder(folder);
        if (problem.empty()) continue;
        xol::WriteLog(xol::LogLevel::Error, u"GenerationJob : " + problem);
        return FolderProblem{folder, std::move(problem)};
    }
    return std::nullopt;
}

namespace {
// The rules of the written output: what the engine measured, and the file's header and size when a
// rule needs them.
void CheckRules(const xol::GenerationTask& task, const EngineOutput& output, OutputResult& result) {
    const TemplateOptions& options = task.item.options;
    OutputMeasure measure;
    measure.sourceTooSmall = output.message == u"sourceTooSmall";
    measure.sourceWidth = output.sourceWidth;
    measure.sourceHeight = output.sourceHeight;
    measure.targetWidth = task.item.width;
    measure.targetHeight = task.item.height;
    if (result.succeeded) {
        measure.translucent = output.translucent;
        if (xol::RulesReadTheFile(options)) {
            const xol::PictureFile file = xol::InspectPictureFile(xol::ToUtf8(task.outputPath), task.item.imageFormat);
            if (file.found) {
                measure.bytes = file.bytes;
                measure.alphaChannel = file.facts.alphaChannel;
            }
        }
    }
    result.ruleBreaks = xol::BrokenRules(options, measure);
    for (const RuleBreak& broken : result.ruleBreaks)
        if (std::find(result.warnings.begin(), result.warnings.end(), broken.messageKey) == result.warnings.end())
            result.warnings.push_back(broken.messageKey);
}
} // namespace

OutputResult GenerationJob::Job::Write(const JobSource* source, const JobSource* small, const xol::GenerationTask& task,
                                       const CancelFlag& cancel) {
    OutputResult result;
    if (cancel.Cancelled()) {
        result.path = task.outputPath;
        result.message = kCancelled;
    } else if (task.outputPath.empty()) {
        result.message = kUnsafeName;
    } else if (!source) {
        result.path = task.outputPath;
        result.message = u"anErrorOccurred";
    } else {
        Began(task.outputPath);
        EngineSource unusedSource;
        EngineOutput output;
        xol::FillGenerationRecords(task, unusedSource, output);
        if (small && small->Prepared() && source->Prepared()) {
            output.smallFrames = small->Prepared();
            output.smallFramesUpTo = task.smallFramesUpTo;
        }
        result = source->Write(output);
        CheckRules(task, output, result);
    }
    result.set = task.set;
    result.slot = task.slot.wanted;
    result.source = task.slot.used;
    result.tone = task.slot.tone;
    return result;
}

// --- the job ----------------------------------------------------------------------------------

GenerationJob::GenerationJob(JobRunner& jobs, xol::GenerationBindings bindings)
    : jobs_(jobs), bindings_(std::move(bindings)) {}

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
    return {job_->done.load(), job_->total, job_->succeeded.load()};
}

GenerationSummary GenerationJob::LastSummary() const {
    std::lock_guard lock(mutex_);
    return last_;
}

std::shared_ptr<GenerationJob::Job> GenerationJob::BeginJob() {
    auto job = std::make_shared<Job>();
    {
        std::lock_guard lock(mutex_);
        if (job_) return nullptr;
        job_ = job;
        job->bindings = bindings_;
        // the jobs whose parts may still run (the last part of a job ends just after its end step)
        std::erase_if(started_, [this](const auto& flag) { return !jobs_.Running(*flag); });
        started_.push_back(job->cancel);
    }
    auto& bindings = job->bindings;
    if (!bindings.observer) bindings.observer = std::make_shared<xol::GenerationObserver>();
    return job;
}

GenerationOutcome GenerationJob::Start(const std::u16string& outputFolder) {
    const auto job = BeginJob();
    if (!job) return GenerationOutcome::Busy;
    auto& bindings = job->bindings;
    if (!bindings.templates) return StopEarly(job, GenerationOutcome::NoSelection, u"no template source", false);
    bindings.observer->ShowOverlay();
    job->overlayShown = true;
    std::vector<xol::SourceSet> sets;
    if (bindings.sources) sets = bindings.sources();
    else sets.push_back(xol::MainOnly(bindings.sourcePath ? bindings.sourcePath() : std::u16string()));
    if (sets.empty()) sets.emplace_back(); // no source: every output fails as the engine says
    job->sourcePath = sets.front().Main();

    xol::TemplateList list = bindings.templates->Collect();
    if (auto refused = Refusal(list)) return StopEarly(job, refused->outcome, std::move(refused->detail), false);
    if (list.items.size() * sets.size() > std::numeric_limits<std::uint16_t>::max())
        return StopEarly(job, GenerationOutcome::TooMany, u"more than 65535 outputs in one generation", false);
    xol::PlanRefusal refusal;
    auto plan = xol::PlanGeneration(std::move(list), std::move(sets), outputFolder, refusal);
    if (!plan) return StopEarly(job, GenerationOutcome::FolderFailed, std::move(refusal.detail), false);
    job->plan = std::move(*plan);
    job->total = static_cast<std::uint32_t>(job->plan.outputs.size());
    job->outputs.resize(job->total);
    job->outputFolder = WithoutTrailingSeparator(job->plan.sets.size() == 1 ? job->plan.sets.front().base : outputFolder);
    bindings.observer->OpenProgress(static_cast<std::uint16_t>(job->total));
    job->progressOpen = true;

    job->MakeTasks();
    // Every folder exists before the first output is queued.
    if (auto failed = job->PrepareFolders(job->plan.folders))
        return StopEarly(job, GenerationOutcome::FolderFailed, std::move(failed->problem), true, std::move(failed->folder));
    if (bindings.tally) bindings.tally->JobStarted();
    OpenWave(job, 0);
    return GenerationOutcome::Queued;
}

void GenerationJob::OpenWave(const std::shared_ptr<Job>& job, std::size_t firstSet) {
    auto wave = std::make_shared<Wave>();
    wave->firstSet = firstSet;
    wave->endSet = std::min(job->plan.sets.size(), firstSet + kSetsOpenTogether);
    // Every file the outputs of these sets are made from, with the first task that uses it (its
    // records tell the engine how the source will be used).
    std::map<std::u16string, std::size_t> files;
    for (std::size_t t = 0; t < job->tasks.size(); ++t) {
        const xol::GenerationTask& task = job->tasks[t];
        if (task.set < wave->firstSet || task.set >= wave->endSet) continue;
        files.emplace(task.sourcePath, t);
        if (!task.smallSourcePath.empty()) files.emplace(task.smallSourcePath, t);
    }
    wave->opening = files.size();
    std::vector<JobWork> parts;
    for (const auto& [path, first] : files) {
        parts.push_back([this, job, wave, path = path, first = first](const CancelFlag& cancel) {
            std::shared_ptr<JobSource> source;
            if (!cancel.Cancelled()) { // a cancelled job skips every output: nothing to decode
                EngineSource unused;
                EngineOutput output;
                xol::FillGenerationRecords(job->tasks[first], unused, output);
                source = JobSource::Open(path, output, job->bindings.engine, PreparedFor(job->bindings));
                if (source->OpenFailure())
                    xol::WriteLog(xol::LogLevel::Error, u"GenerationJob : the source \"" + path + u"\" cannot be used: " +
                                                            *source->OpenFailure());
            }
            {
                std::lock_guard guard(wave->lock);
                wave->sources[path] = std::move(source);
            }
            if (wave->opening.fetch_sub(1) == 1) QueueWaveOutputs(job, wave);
        });
    }
    if (parts.empty()) { // no task in these sets (cannot happen with a plan of items)
        QueueWaveOutputs(job, wave);
        return;
    }
    jobs_.RunParts(job->cancel, std::move(parts));
}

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
        auto source = wave->Source(task.sourcePath);
        auto small = task.smallSourcePath.empty() ? nullptr : wave->Source(task.smallSourcePath);
        // The outputs share their sources; the one that ends last closes each before the job reports its end.
        parts.push_back([this, job, slot, source = std::move(source), small = std::move(small)](const CancelFlag& cancel) mutable {
            const xol::GenerationTask& task = job->tasks[slot];
            OutputResult result = job->Write(source.get(), small.get(), task, cancel);
            source.reset();
            small.reset();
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
    job->sendsEvents = false;

    job->sourcePath = bindings.sourcePath ? bindings.sourcePath() : std::u16string();
    if (job->sourcePath.empty()) return StopEarly(job, GenerationOutcome::NoSource, u"no source picture", false);
    std::vector<xol::TestSetSize> sizes = bindings.testSetSizes;
    if (sizes.empty()) sizes.assign(xol::kTestSetSizes.begin(), xol::kTestSetSizes.end());
    const std::size_t count = 2 * xol::ImageFormatsByLabel().size() * sizes.size();
    if (count > std::numeric_limits<std::uint16_t>::max())
        return StopEarly(job, GenerationOutcome::TooMany, u"too many test-set sizes", false);

    bindings.observer->ShowOverlay();
    job->overlayShown = true;
    job->total = static_cast<std::uint32_t>(count);
    bindings.observer->OpenProgress(static_cast<std::uint16_t>(count));
    job->progressOpen = true;

    const std::u16string desktop = bindings.desktopFolder ? bindings.desktopFolder() : xol::DesktopFolder();
    if (desktop.empty()) return StopEarly(job, GenerationOutcome::NoDesktop, u"no desktop folder", true);
    job->outputs.resize(count);
    job->outputFolder = xol::AppendPath(desktop, xol::kTestSetFolderName);
    QueueTestSet(job, desktop, std::move(sizes));
    return GenerationOutcome::Queued;
}

// One part of the test set: one format and fit, every size, into the format's folder.
struct GenerationJob::TestSetFolderPart {
    std::u16string desktop;
    std::vector<xol::TestSetSize> sizes;
    std::uint8_t format = 0;
    bool crop = false;
    std::size_t first = 0; // the slot of its first output
};

void GenerationJob::QueueTestSet(const std::shared_ptr<Job>& job, const std::u16string& desktop,
                                 std::vector<xol::TestSetSize> sizes) {
    // A first part opens the source once and fans out into one part per format and fit.
    jobs_.RunParts(job->cancel, {[this, job, desktop, sizes](const CancelFlag&) {
        EngineOutput probe;
        probe.fitMode = 2;
        const auto source = JobSource::Open(job->sourcePath, probe, job->bindings.engine, PreparedFor(job->bindings));
        std::size_t slot = 0;
        std::vector<JobWork> parts;
        for (const auto formatRow : xol::ImageFormatsByLabel()) {
            const auto format = static_cast<std::uint8_t>(formatRow);
            for (const bool crop : {false, true}) {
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
    const std::u16string folder = xol::TestSetFolder(part.desktop, part.format);
    const std::u16string problem = job->PrepareFolder(folder);
    if (!problem.empty()) xol::WriteLog(xol::LogLevel::Error, u"GenerationJob : " + problem);
    for (std::size_t i = 0; i < part.sizes.size(); ++i) {
        const auto [width, height] = part.sizes[i];
        OutputResult result;
        result.path = folder + xol::TestSetFileName(part.sizes[i], part.crop, part.format);
        if (cancel.Cancelled()) {
            result.message = kCancelled;
        } else if (!problem.empty()) {
            result.message = kFolderFailed;
        } else {
            job->Began(result.path);
            EngineOutput output = xol::TestSetOutput(part.sizes[i], part.crop, part.format, result.path);
            result = source.Write(output);
        }
        Count(job, part.first + i, std::move(result), part.format, width, height, job->sourcePath);
    }
}

GenerationSummary GenerationJob::RunAndWait(const std::u16string& outputFolder) {
    return WaitForEnd(Start(outputFolder));
}

GenerationSummary GenerationJob::RunTestSetAndWait() {
    return WaitForEnd(StartTestSet());
}

GenerationSummary GenerationJob::WaitForEnd(GenerationOutcome started) {
    if (started == GenerationOutcome::Busy) {
        GenerationSummary busy;
        busy.outcome = GenerationOutcome::Busy;
        busy.detail = u"a generation is already running";
        return busy;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return job_ == nullptr; });
    return last_;
}

bool GenerationJob::Cancel() {
    std::lock_guard lock(mutex_);
    if (!job_) return false;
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
        job = job_;
    }
    if (job) PostStep(job);
}

GenerationOutcome GenerationJob::StopEarly(const std::shared_ptr<Job>& job, GenerationOutcome outcome, std::u16string detail,
                                           bool progressOpen, std::u16string failedFolder) {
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
    summary.succeeded = static_cast<std::uint16_t>(job->succeeded.load());
    summary.total = static_cast<std::uint16_t>(job->total);
    summary.createdFolders = job->CreatedFolders();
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
                          std::uint16_t width, std::uint16_t height, const std::u16string& sourcePath) {
    if (result.succeeded) {
        job->succeeded.fetch_add(1);
    } else if (result.message == kCancelled) {
        job->skipped.fetch_add(1);
    } else if (job->sendsEvents && job->bindings.tracker && result.message != kUnsafeName) {
        job->bindings.tracker->GenerationFailed(xol::ToUtf8(xol::ExtensionForImageFormat(imageFormat)), width, height,
                                                sourcePath);
    }
    job->outputs[slot] = std::move(result);
    // The last output to run writes the companion files before the job can end.
    if (job->ran.fetch_add(1) + 1 == job->total) {
        WriteCompanions(*job);
        ListStaleFiles(*job);
    }
    job->done.fetch_add(1);
    PostStep(job);
}

// Per set: the outputs that were written, as the companion files see them, then the files themselves.
void GenerationJob::WriteCompanions(Job& job) {
    const xol::GenerationPlan& plan = job.plan;
    if (!xol::WantsCompanions(plan.groupOptions) || plan.outputs.size() != job.outputs.size()) return;
    for (std::size_t s = 0; s < plan.sets.size(); ++s) {
        const std::u16string& base = plan.sets[s].base;
        xol::CompanionRequest request;
        request.baseFolder = base;
        request.options = plan.groupOptions;
        request.sourcePath = plan.sets[s].sources.Main();
        for (const std::size_t slot : xol::OutputsOfSet(plan, s)) {
            const OutputResult& output = job.outputs[slot];
            if (!output.succeeded || output.path.size() <= base.size() || output.path.compare(0, base.size(), base) != 0)
                continue;
            const xol::GenerationItem& item = plan.items[plan.outputs[slot].item];
            xol::WrittenOutput written;
            const std::u16string relative = output.path.substr(base.size());
            written.folders = xol::SplitFolderText(relative);
            written.fileName = written.folders.back();
            written.folders.pop_back();
            written.name = item.name;
            written.imageFormat = item.imageFormat;
            written.width = output.outputWidth != 0 ? output.outputWidth : item.width;
            written.height = output.outputHeight != 0 ? output.outputHeight : item.height;
            written.options = item.options;
            request.written.push_back(std::move(written));
        }
        xol::CompanionResult result = xol::WriteCompanionFiles(request);
        job.companions.files.insert(job.companions.files.end(), result.files.begin(), result.files.end());
        job.companions.failed.insert(job.companions.failed.end(), result.failed.begin(), result.failed.end());
        // The head lines of a single set (a run of several has one head.html per set).
        if (plan.sets.size() == 1) job.companions.headSnippet = std::move(result.headSnippet);
    }
}

void GenerationJob::ListStaleFiles(Job& job) {
    const xol::GenerationPlan& plan = job.plan;
    if (plan.outputs.size() != job.outputs.size()) return;
    std::vector<std::u16string> folders, claimed = job.companions.files;
    for (std::size_t slot = 0; slot < plan.outputs.size(); ++slot) {
        const OutputResult& output = job.outputs[slot];
        if (!plan.outputs[slot].path.empty()) claimed.push_back(plan.outputs[slot].path);
        if (!output.succeeded) continue;
        const auto slash = output.path.rfind(u'/');
        if (slash != std::u16string::npos) folders.push_back(output.path.substr(0, slash));
    }
    job.stale = xol::UnclaimedPictures(folders, claimed);
}

void GenerationJob::PostStep(const std::shared_ptr<Job>& job) {
    jobs_.Post([this, job, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        Step(job);
    });
}

void GenerationJob::Step(const std::shared_ptr<Job>& job) {
    if (progressLock_.try_lock()) {
        job->bindings.observer->Progress(static_cast<std::uint16_t>(job->done.load()), static_cast<std::uint16_t>(job->total));
        job->bindings.observer->Writing(job->Current());
        progressLock_.unlock();
    }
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
    summary.failed = static_cast<std::uint16_t>(summary.total - summary.succeeded - summary.skipped);
    summary.outputs = job->outputs;
    summary.companionFiles = job->companions.files;
    summary.companionsFailed = job->companions.failed;
    summary.headSnippet = job->companions.headSnippet;
    summary.createdFolders = job->CreatedFolders();
    summary.fallbacks = job->plan.fallbacks;
    summary.staleFiles = job->stale;
    summary.complete = job->plan.groupOptions.complete;
    if (job->plan.sets.size() > 1)
        for (const auto& set : job->plan.sets) summary.setFolders.push_back(set.sources.folder);
    for (const OutputResult& output : summary.outputs)
        if (!output.succeeded && output.message != kCancelled)
            xol::WriteLog(xol::LogLevel::Warning, u"GenerationJob : not written: \"" + output.path + u"\": " + output.message);
    // every broken rule with its measured value, for the desktop's user (the toast counts them)
    for (const OutputResult& output : summary.outputs)
        for (const RuleBreak& broken : output.ruleBreaks)
            xol::WriteLog(broken.fails ? xol::LogLevel::Error : xol::LogLevel::Warning,
                          u"GenerationJob : \"" + output.path + u"\": " + xol::FromUtf8(xol::RuleBreakText(broken)));
    summary.outputFolder = job->outputFolder;
    summary.sourcePath = job->sourcePath;
    summary.fromFileIcon = CountFromFileIcon(summary.outputs, job->sourcePath);
    const bool allWritten = summary.succeeded == summary.total;
    if (allWritten && job->sendsEvents && job->bindings.tally) job->bindings.tally->JobSucceeded();
    observer.Finished(summary);
    {
        std::lock_guard lock(mutex_);
        last_ = std::move(summary);
        if (job_ == job) job_.reset();
    }
    changed_.notify_all();
}

} // namespace xol
