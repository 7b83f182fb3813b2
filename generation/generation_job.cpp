#include "generation/generation_job.h"

#include "core/folders.h"
#include "core/logger.h"
#include "core/paths.h"
#include "core/text.h"
#include "generation/app_identity.h"
#include "generation/companion_files.h"
#include "generation/generation_task.h"
#include "generation/job_source.h"
#include "generation/output_path.h"
#include "generation/picture_source.h"
#include "library/image_format.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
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
    std::u16string sourcePath;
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
    // The companion files: what the group asks for, where, and each item's facts.
    xol::GroupOptions groupOptions;
    std::string appName; // resolved from the options, the group's name or the source's
    std::u16string base;
    std::vector<xol::GenerationItem> items;
    xol::CompanionResult companions;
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

    // The plan of a library or icon-set job: the count, where the files go, what the companion
    // files need.
    void Plan(xol::TemplateList& list, const std::u16string& baseFolder);
    // One task per item with its output path; a refused name fails its own template and nothing
    // else. The folders the paths need go to `folders`.
    [[nodiscard]] std::vector<xol::GenerationTask> Tasks(std::vector<xol::GenerationItem> planned,
                                                         const std::u16string& baseFolder,
                                                         std::set<std::u16string>& folders) const;
    // Creates a folder that files can be written into and keeps the folders that call made;
    // empty on success, else what went wrong.
    [[nodiscard]] std::u16string PrepareFolder(const std::u16string& folder);
    struct FolderProblem {
        std::u16string folder, problem;
    };
    // Every folder in turn; the first that cannot be made stops it.
    [[nodiscard]] std::optional<FolderProblem> PrepareFolders(const std::set<std::u16string>& folders);
    // On the first part's worker: the source opened once for every output.
    [[nodiscard]] std::shared_ptr<JobSource> OpenSource(const xol::GenerationTask& first) const;
    // On an output's worker: the output written, or why not (left out by a cancel, a refused name).
    [[nodiscard]] xol::OutputResult Write(JobSource& source, const xol::GenerationTask& task, const CancelFlag& cancel);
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

std::u16string ParentFolder(const std::u16string& path) {
    const auto slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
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

void GenerationJob::Job::Plan(xol::TemplateList& list, const std::u16string& baseFolder) {
    total = static_cast<std::uint16_t>(list.items.size());
    // Names that hold the app's identifier get it before any path is made.
    const xol::AppIdentity identity = xol::ResolveAppIdentity(list.groupOptions, list.groupName, sourcePath);
    xol::PutAppId(list, identity.id);
    appName = identity.name;
    if (xol::WantsCompanions(list.groupOptions)) {
        groupOptions = list.groupOptions;
        base = baseFolder;
        items = list.items;
    }
    outputFolder = WithoutTrailingSeparator(baseFolder);
    outputs.resize(total);
}

std::vector<xol::GenerationTask> GenerationJob::Job::Tasks(std::vector<xol::GenerationItem> planned,
                                                          const std::u16string& baseFolder,
                                                          std::set<std::u16string>& folders) const {
    std::vector<xol::GenerationTask> tasks;
    tasks.reserve(planned.size());
    for (auto& item : planned) {
        xol::GenerationTask task{sourcePath, std::move(item), {}};
        if (auto path = xol::OutputPathFor(baseFolder, task.item)) {
            task.outputPath = std::move(*path);
            folders.insert(ParentFolder(task.outputPath));
        } else {
            xol::WriteLog(xol::LogLevel::Warning, u"GenerationJob : a template name cannot be used as a file name: \"" +
                                                      task.item.name + u"\"");
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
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

std::shared_ptr<JobSource> GenerationJob::Job::OpenSource(const xol::GenerationTask& first) const {
    EngineSource unused;
    EngineOutput output;
    xol::FillGenerationRecords(first, unused, output);
    auto source = JobSource::Open(sourcePath, output, bindings.engine, PreparedFor(bindings));
    if (source->OpenFailure())
        xol::WriteLog(xol::LogLevel::Error, u"GenerationJob : the source cannot be used: " + *source->OpenFailure());
    return source;
}

OutputResult GenerationJob::Job::Write(JobSource& source, const xol::GenerationTask& task, const CancelFlag& cancel) {
    OutputResult result;
    if (cancel.Cancelled()) {
        result.path = task.outputPath;
        result.message = kCancelled;
    } else if (task.outputPath.empty()) {
        result.message = kUnsafeName;
    } else {
        Began(task.outputPath);
        EngineSource unusedSource;
        EngineOutput output;
        xol::FillGenerationRecords(task, unusedSource, output);
        result = source.Write(output);
    }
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
    job->sourcePath = bindings.sourcePath ? bindings.sourcePath() : std::u16string();

    xol::TemplateList list = bindings.templates->Collect();
    if (auto refused = Refusal(list)) return StopEarly(job, refused->outcome, std::move(refused->detail), false);
    const auto base = xol::OutputBaseFolder(outputFolder, list.groupName);
    if (!base) {
        return StopEarly(job, GenerationOutcome::FolderFailed,
                         outputFolder.empty() ? u"no output folder" : u"the group name cannot be used as a folder name",
                         false);
    }
    job->Plan(list, *base);
    bindings.observer->OpenProgress(static_cast<std::uint16_t>(job->total));
    job->progressOpen = true;

    std::set<std::u16string> folders;
    std::vector<xol::GenerationTask> tasks = job->Tasks(std::move(list.items), *base, folders);
    // Every folder exists before the first output is queued.
    if (auto failed = job->PrepareFolders(folders))
        return StopEarly(job, GenerationOutcome::FolderFailed, std::move(failed->problem), true, std::move(failed->folder));
    if (bindings.tally) bindings.tally->JobStarted();
    QueueOutputs(job, std::move(tasks));
    return GenerationOutcome::Queued;
}

void GenerationJob::QueueOutputs(const std::shared_ptr<Job>& job, std::vector<xol::GenerationTask> tasks) {
    // A first part opens the source once and fans out into one part per template, the largest
    // outputs first (so no big output starts last and leaves one core working alone).
    jobs_.RunParts(job->cancel, {[this, job, tasks = std::move(tasks)](const CancelFlag&) mutable {
        auto source = job->OpenSource(tasks.front());
        const auto order = xol::LargestFirst(tasks);
        std::vector<JobWork> parts;
        parts.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::size_t slot = order[i];
            // The outputs share the source; the one that ends last closes it before the job reports its end.
            auto shared = i + 1 == order.size() ? std::move(source) : source;
            parts.push_back([this, job, slot, source = std::move(shared), task = std::move(tasks[slot])](
                                const CancelFlag& cancel) mutable {
                OutputResult result = job->Write(*source, task, cancel);
                source.reset();
                Count(job, slot, std::move(result), task.item.imageFormat, task.item.width, task.item.height);
            });
        }
        jobs_.RunParts(job->cancel, std::move(parts));
    }});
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
        Count(job, part.first + i, std::move(result), part.format, width, height);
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
                     std::uint16_t width, std::uint16_t height) {
    if (result.succeeded) {
        job->succeeded.fetch_add(1);
    } else if (result.message == kCancelled) {
        job->skipped.fetch_add(1);
    } else if (job->sendsEvents && job->bindings.tracker && result.message != kUnsafeName) {
        job->bindings.tracker->GenerationFailed(xol::ToUtf8(xol::ExtensionForImageFormat(imageFormat)), width, height,
                                                job->sourcePath);
    }
    job->outputs[slot] = std::move(result);
    // The last output to run writes the companion files before the job can end.
    if (job->ran.fetch_add(1) + 1 == job->total) WriteCompanions(*job);
    job->done.fetch_add(1);
    PostStep(job);
}

// The outputs that were written, as the companion files see them, then the files themselves.
void GenerationJob::WriteCompanions(Job& job) {
    if (!xol::WantsCompanions(job.groupOptions) || job.items.size() != job.outputs.size()) return;
    xol::CompanionRequest request;
    request.baseFolder = job.base;
    request.options = job.groupOptions;
    request.appName = job.appName;
    request.sourcePath = job.sourcePath;
    for (std::size_t slot = 0; slot < job.outputs.size(); ++slot) {
        const OutputResult& output = job.outputs[slot];
        if (!output.succeeded || output.path.size() <= job.base.size() || output.path.compare(0, job.base.size(), job.base) != 0)
            continue;
        if (output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::Vector)) request.sourceRendered = true;
        const xol::GenerationItem& item = job.items[slot];
        xol::WrittenOutput written;
        const std::u16string relative = output.path.substr(job.base.size());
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
    job.companions = xol::WriteCompanionFiles(request);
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
    summary.companionNotes = job->companions.notes;
    summary.companionWarnings = job->companions.warnings;
    summary.createdFolders = job->CreatedFolders();
    for (const OutputResult& output : summary.outputs)
        if (!output.succeeded && output.message != kCancelled)
            xol::WriteLog(xol::LogLevel::Warning, u"GenerationJob : not written: \"" + output.path + u"\": " + output.message);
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
