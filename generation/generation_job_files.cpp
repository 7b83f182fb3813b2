// What a generation does on the file system: the output folder made and waited for, the folders
// of the plan made below it without following a link out, each output written and its
// template's rules checked, then the companion files of every set and the pictures beside the
// outputs that the run did not write.
#include "generation/generation_job_state.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "core/folders.h"
#include "core/logger.h"
#include "core/path_text.h"
#include "core/text.h"
#include "generation/app_identity.h"
#include "generation/output_rules.h"
#include "generation/picture_facts.h"
#include "generation/stale_files.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace xol {

using xol::OutputResult;

namespace {

// Message keys stored in OutputResult::message. Write uses kUnsafeName for an empty output path
// and kCancelled when the flag was already set. PrepareFolders stores kFolderLinkOutside as a
// task's refusal.
constexpr std::u16string_view kUnsafeName = u"unsafeName";
constexpr std::u16string_view kFolderLinkOutside = u"folderLinkOutside";
constexpr std::u16string_view kCancelled = u"cancelled";
// How often a run that waits for the output folder looks again (a cancel is seen as soon).
constexpr auto kLockPoll = std::chrono::milliseconds(100);

// Paths are kept as the file system's bytes, so each one is turned into UTF-16 display text before
// it goes into a problem message.
std::u16string Shown(const fs::path& path) { return xol::FromUtf8(xol::DisplayPath(path)); }

} // namespace

// --- the steps of a job's record ------------------------------------------------------------

void GenerationJob::Job::MakeTasks() {
    // One task per planned output, in plan order. Task i therefore matches plan.outputs[i], and
    // WriteCompanions and ListStaleFiles read job.outputs by that same plan index.
    tasks.reserve(plan.outputs.size());
    for (const xol::PlannedOutput& planned : plan.outputs) {
        // The small source path and the refusal start empty and the small frame limit starts at 0;
        // only the branch below changes the small fields.
        xol::GenerationTask task{planned.sourcePath, plan.items[planned.item], planned.path, planned.slot, {}, 0, planned.set, {}};
        // PlanGeneration gives a non-zero limit only to ICO or ICNS outputs made from the main
        // source while the set has a small source.
        if (planned.smallFramesUpTo > 0) {
            task.smallSourcePath = plan.sets[planned.set].sources.Path(xol::SourceSlot::Small);
            task.smallFramesUpTo = planned.smallFramesUpTo;
        }
        // An empty path means OutputPathFor refused the item's names. The task is still kept, so
        // Write reports kUnsafeName for that output alone.
        if (task.outputPath.empty())
            xol::WriteLog(xol::LogLevel::Warning, u"GenerationJob : a template name cannot be used as a file name: \"" +
                                                      task.item.name + u"\"");
        tasks.push_back(std::move(task));
    }
}

GenerationJob::Job::FolderProblem GenerationJob::Job::PrepareFolder(const fs::path& folder) {
    // The folders this call made are recorded before any check below, so they are listed for the
    // front end even when the folder then proves unusable.
    const xol::FolderCreation made = xol::CreateFoldersBelow(root, folder);
    Created(made.created);
    // A link out of the root does not stop the job: linkOutside set to true tells PrepareFolders
    // to fail only the outputs in this folder.
    if (made.linkOutside) {
        const std::u16string leadsTo = made.leadsTo.empty() ? u"nowhere" : u"'" + Shown(made.leadsTo) + u"'";
        return {folder, u"the folder '" + Shown(made.at) + u"' is a link to " + leadsTo + u", outside the output folder '" +
                            Shown(root) + u"': nothing is written through it",
                true};
    }
    if (made.error)
        return {folder, u"cannot create the folder '" + Shown(made.at) + u"': " + xol::FromUtf8(xol::FileErrorReason(made.error.value()))};
    // errno is read straight after access() fails, before any other call can overwrite it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return {folder, u"cannot write into the folder '" + Shown(folder) + u"': " + xol::FromUtf8(xol::FileErrorReason(errno))};
    (void)xol::RemoveLeftovers(folder); // what a killed run left here
    Used(folder);
    return {folder, {}};
}

std::optional<GenerationJob::Job::FolderProblem> GenerationJob::Job::PrepareFolders() {
    for (const auto& folder : plan.folders) {
        FolderProblem problem = PrepareFolder(folder);
        if (problem.problem.empty()) continue;
        xol::WriteLog(xol::LogLevel::Error, u"GenerationJob : " + problem.problem);
        // Any other problem stops the loop and is returned, and the later folders stay unmade. For
        // a link problem only the tasks whose output sits directly in that folder are refused;
        // plan.folders holds each output's parent, so every output in it is caught.
        if (!problem.linkOutside) return problem;
        for (auto& task : tasks)
            if (!task.outputPath.empty() && task.outputPath.parent_path() == folder) task.refusal = kFolderLinkOutside;
    }
    return std::nullopt;
}

std::optional<std::u16string> GenerationJob::Job::MakeRoot() {
    // CreateFolders is used rather than CreateFoldersBelow because the root has no folder above it
    // to stay inside.
    const xol::FolderCreation made = xol::CreateFolders(root);
    Created(made.created);
    if (!made.error) return std::nullopt;
    return u"cannot create the folder '" + Shown(root) + u"': " + xol::FromUtf8(xol::FileErrorReason(made.error.value()));
}

bool GenerationJob::Job::WaitForLock(const CancelFlag& cancel) {
    while (!cancel.Cancelled()) {
        // Any state other than Busy counts as taken. A cancel is seen within one kLockPoll of
        // waiting, and the result is false only when the cancel comes first.
        if (lock->TryTake() != xol::FolderLock::State::Busy) return true;
        std::this_thread::sleep_for(kLockPoll);
    }
    return false;
}

namespace {
// The rules of the written output: what the engine measured, and the file's header and size when a
// rule needs them.
void CheckRules(const xol::GenerationTask& task, const EngineOutput& output, OutputResult& result) {
    const TemplateOptions& options = task.item.options;
    OutputMeasure measure;
    // A source that was too small is known only through the engine's message text.
    measure.sourceTooSmall = output.message == u"sourceTooSmall";
    measure.sourceWidth = output.sourceWidth;
    measure.sourceHeight = output.sourceHeight;
    measure.targetWidth = task.item.width;
    measure.targetHeight = task.item.height;
    // Translucency and the file's facts are measured only for a written output. A failed output is
    // judged by its sizes alone, and its other fields keep OutputMeasure's defaults.
    if (result.succeeded) {
        measure.translucent = output.translucent;
        // The file is read back only when some rule of the options needs its byte size or alpha
        // channel; if the file is not found, those fields keep their defaults.
        if (xol::RulesReadTheFile(options)) {
            const xol::PictureFile file = xol::InspectPictureFile(task.outputPath.string(), task.item.imageFormat);
            if (file.found) {
                measure.bytes = file.bytes;
                measure.alphaChannel = file.facts.alphaChannel;
            }
        }
    }
    result.ruleBreaks = xol::BrokenRules(options, measure);
    // Each broken rule's key is added once, so a key that is already among the warnings is not
    // doubled.
    for (const RuleBreak& broken : result.ruleBreaks)
        if (std::find(result.warnings.begin(), result.warnings.end(), broken.messageKey) == result.warnings.end())
            result.warnings.push_back(broken.messageKey);
}
} // namespace

OutputResult GenerationJob::Job::Write(const JobSource* source, const JobSource* small, const xol::GenerationTask& task,
                                       const CancelFlag& cancel) {
    OutputResult result;
    // The order of the checks matters: cancel first, then a refused name (no path to report), then
    // a PrepareFolders refusal, then a missing source. Only the last branch runs the engine.
    if (cancel.Cancelled()) {
        result.path = task.outputPath;
        result.message = kCancelled;
    } else if (task.outputPath.empty()) {
        result.message = kUnsafeName;
    } else if (!task.refusal.empty()) {
        result.path = task.outputPath;
        result.message = task.refusal;
    } else if (!source) {
        result.path = task.outputPath;
        result.message = u"anErrorOccurred";
    } else {
        Began(task.outputPath);
        EngineSource unusedSource;
        EngineOutput output;
        // Only the output record is passed on; source->Write works from the source that is already
        // open, so the filled source record goes unused.
        xol::FillGenerationRecords(task, unusedSource, output);
        // Small frames are used only when both the small and the main source were prepared;
        // otherwise the icon is made from the main source alone.
        if (small && small->Prepared() && source->Prepared()) {
            output.smallFrames = small->Prepared();
            output.smallFramesUpTo = task.smallFramesUpTo;
        }
        result = source->Write(output);
        CheckRules(task, output, result);
    }
    // These fields are filled in every branch, so a skipped or refused output still reports its
    // set and slots.
    result.set = task.set;
    result.slot = task.slot.wanted;
    result.source = task.slot.used;
    result.tone = task.slot.tone;
    return result;
}

// Per set: the outputs that were written, as the companion files see them, then the files themselves.
void GenerationJob::WriteCompanions(Job& job) {
    const xol::GenerationPlan& plan = job.plan;
    // Companions need one result per planned output. When the counts differ, as in a job that
    // stopped early, no companion is written.
    if (!xol::WantsCompanions(plan.groupOptions) || plan.outputs.size() != job.outputs.size()) return;
    for (std::size_t s = 0; s < plan.sets.size(); ++s) {
        const fs::path& base = plan.sets[s].base;
        xol::CompanionRequest request;
        request.outputFolder = job.root;
        request.baseFolder = base;
        request.options = plan.groupOptions;
        request.sourcePath = plan.sets[s].sources.Main();
        request.appName = xol::ResolveAppIdentity(plan.groupOptions, job.groupName, xol::PathText(request.sourcePath)).name;
        for (const std::size_t slot : xol::OutputsOfSet(plan, s)) {
            const OutputResult& output = job.outputs[slot];
            // Failed outputs, outputs outside the base and the base itself are left out. This
            // keeps at least one name in the relative path, so back() and pop_back() below are
            // never called on an empty list.
            if (!output.succeeded || !xol::IsWithin(output.path, base) || output.path == base) continue;
            // The request is marked rendered once any main-source output came from the vector
            // loader.
            if (output.source == xol::SourceSlot::Main && output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::Vector))
                request.sourceRendered = true;
            const xol::GenerationItem& item = plan.items[plan.outputs[slot].item];
            xol::WrittenOutput written;
            // the names below the base folder are the items' names, UTF-8 on the disk
            for (const auto& part : output.path.lexically_relative(base)) written.folders.push_back(xol::FromUtf8(part.string()));
            written.fileName = written.folders.back();
            written.folders.pop_back();
            written.name = item.name;
            written.imageFormat = item.imageFormat;
            // The engine's measured size wins; the template's size is used only when the engine
            // reported 0.
            written.width = output.outputWidth != 0 ? output.outputWidth : item.width;
            written.height = output.outputHeight != 0 ? output.outputHeight : item.height;
            written.options = item.options;
            request.written.push_back(std::move(written));
        }
        xol::CompanionResult result = xol::WriteCompanionFiles(request);
        job.companions.files.insert(job.companions.files.end(), result.files.begin(), result.files.end());
        job.companions.failed.insert(job.companions.failed.end(), result.failed.begin(), result.failed.end());
        job.companions.notes.insert(job.companions.notes.end(), result.notes.begin(), result.notes.end());
        job.companions.warnings.insert(job.companions.warnings.end(), result.warnings.begin(), result.warnings.end());
        job.Created(result.createdFolders);
        // The head lines of a single set (a run of several has one head.html per set).
        if (plan.sets.size() == 1) job.companions.headSnippet = std::move(result.headSnippet);
    }
}

void GenerationJob::ListStaleFiles(Job& job) {
    const xol::GenerationPlan& plan = job.plan;
    if (plan.outputs.size() != job.outputs.size()) return;
    // Companion files start the claimed list. Every planned path is then claimed whether or not it
    // was written, so an output that failed this run is never reported as stale.
    std::vector<fs::path> folders, claimed = job.companions.files;
    for (std::size_t slot = 0; slot < plan.outputs.size(); ++slot) {
        const OutputResult& output = job.outputs[slot];
        if (!plan.outputs[slot].path.empty()) claimed.push_back(plan.outputs[slot].path);
        if (!output.succeeded) continue;
        // Only the folders of written outputs are searched; duplicates are passed on as they are.
        folders.push_back(output.path.parent_path());
    }
    job.stale = xol::UnclaimedPictures(folders, claimed);
}

} // namespace xol
