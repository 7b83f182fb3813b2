/*
 * Runs one generation job for a command and turns its result into terminal output and an exit
 * code. RunGeneration resolves the source sets and the output folder, then either prints the plan
 * for --dry-run or creates the folder and binds templates, sources and a progress observer to the
 * session's job. It waits for the job, then removes any folders the run created and left empty. A
 * job that stopped before starting goes through Stopped. A finished job is printed by PrintResult,
 * reported line by line on standard error by Report, and judged by ExitOf. The request is
 * consumed, because its items move into the template source.
 */
#include "cli/generation_run.h"

#include "cli/cli_session.h"
#include "cli/picture_source.h"
#include "cli/progress_bar.h"
#include "cli/source_file.h"
#include "cli/source_sets.h"
#include "core/folders.h"
#include "core/path_text.h"
#include "core/text.h"
#include "core/translator.h"
#include "engine/engine_api/xol_engine.h"
#include "generation/generation_item.h"
#include "generation/generation_job.h"
#include "generation/generation_plan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace xol::cli {

namespace {

using Json = nlohmann::ordered_json;

// The terminal's view of a job: the bar follows the progress Signal.
class TerminalObserver final : public GenerationObserver {
public:
    // enabled reflects whether a terminal is attached, so without one the bar stays silent while
    // the messages still print.
    explicit TerminalObserver(bool enabled) : bar_("generating", enabled) {}
    void OpenProgress(std::uint16_t total) override {
        // The total is kept so that CloseProgress can fill the bar even when the last Progress
        // call never arrived.
        total_ = total;
        bar_.Update(0, total);
    }
    void Progress(std::uint16_t done, std::uint16_t total) override { bar_.Update(done, total); }
    void WaitingForFolder(const std::filesystem::path& folder) override {
        // The bar is cleared first, so the waiting message does not land on the same line as the
        // bar.
        bar_.Clear();
        std::fputs((std::string(kProgramName) + ": waiting for another run into '" + DisplayPath(folder) + "'\xE2\x80\xA6\n").c_str(),
                   stderr);
        std::fflush(stderr);
    }
    // A step that found the progress busy skips its count: the end shows the job complete itself.
    void CloseProgress() override {
        bar_.Update(total_, total_);
        bar_.Clear();
    }

private:
    ProgressBar bar_;
    std::uint16_t total_ = 0;
};

// The counts of a finished job in the chosen language: "generatedImages" with {0} and {1}.
std::string CountsLine(const GenerationSummary& summary, CliSession& session) {
    // succeeded and total are passed in that order; for example, 7 written out of 9 fills the
    // translated sentence with 7 and 9.
    return ToUtf8(FillCounts(FromUtf8(session.Text("generatedImages")), summary.succeeded, summary.total));
}

std::string WhyStopped(const GenerationSummary& summary, CliSession& session) {
    // Only "no templates" and the default case use translated texts; the other reasons are fixed
    // English.
    switch (summary.outcome) {
    case GenerationOutcome::NoTemplates: return session.Text("noImageTemplateFound");
    case GenerationOutcome::FolderFailed: return "cannot create the output folders";
    case GenerationOutcome::TooMany: return "more outputs than one job can hold (65535)";
    case GenerationOutcome::NoDesktop: return "no output folder for the test set";
    case GenerationOutcome::Busy: return "a generation is already running";
    case GenerationOutcome::FolderBusy: return "the output folder is in use (--no-wait)";
    default: return session.Text("anErrorOccurred");
    }
}

// Removes the folders a run created and left empty (a job that stopped early, outputs that all
// failed), children before parents; folders that hold anything stay.
void RemoveEmptyFolders(const std::vector<std::filesystem::path>& created) {
    // Walks the record from its end, so with a/ and then a/b/ recorded, a/b/ is removed first and
    // a/ is empty when its turn comes.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        const std::filesystem::path& folder = *it;
        std::error_code error;
        // Any error while testing leaves the folder where it is, and the error_code form of remove
        // does not throw.
        if (std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error) && !error)
            std::filesystem::remove(folder, error);
    }
}

std::string_view ToneName(std::uint8_t tone) {
    // Any tone other than grey or monochrome is reported as "none".
    if (tone == static_cast<std::uint8_t>(EngineTone::Grey)) return "grey";
    if (tone == static_cast<std::uint8_t>(EngineTone::Monochrome)) return "monochrome";
    return "none";
}

Json RuleJson(const RuleBreak& broken) {
    return {{"rule", broken.rule}, {"setting", broken.setting}, {"measured", broken.measured}, {"limit", broken.limit},
            {"fails", broken.fails}, {"text", RuleBreakText(broken)}};
}

// What a missing slot's outputs were made from, for a note.
std::string FallbackText(const SlotFallback& fallback, std::size_t sets) {
    std::string text = "no " + std::string(SourceSlotName(fallback.wanted)) + " source";
    // The "in X of Y sets" part is added only for more than one set. For example, 2 of 3 sets, 4
    // outputs and a grey tone give "no <slot> source in 2 of 3 sets: 4 outputs are made from a
    // grey version of the main source".
    if (sets > 1) text += " in " + std::to_string(fallback.sets) + " of " + std::to_string(sets) + " sets";
    text += ": " + std::to_string(fallback.outputs) + (fallback.outputs == 1 ? " output is" : " outputs are") + " made from ";
    if (fallback.tone == static_cast<std::uint8_t>(EngineTone::Grey)) return text + "a grey version of the main source";
    if (fallback.tone == static_cast<std::uint8_t>(EngineTone::Monochrome)) return text + "a monochrome version of the main source";
    return text + "the main source";
}

const SourceSet& SetOf(const std::vector<SourceSet>& sets, const OutputResult& output) {
    // Clamps the index to the last set, so an output with an index past the end is attributed to
    // the last set. This needs at least one set, and RunGeneration adds one when there are none.
    return sets[std::min(output.set, sets.size() - 1)];
}

// The finished job's result: one JSON object, or the counts line and the HTML head lines.
void PrintResult(const GenerationSummary& summary, CliSession& session, const GenerationRequest& request) {
    if (request.json) {
        Json outputs = Json::array();
        for (const auto& output : summary.outputs) {
            Json rules = Json::array();
            for (const auto& broken : output.ruleBreaks) rules.push_back(RuleJson(broken));
            Json entry{{"path", DisplayPath(output.path)},
                       {"success", output.succeeded},
                       {"message", ToUtf8(output.message)},
                       {"width", output.outputWidth},
                       {"height", output.outputHeight},
                       {"sourceKind", SourceKindName(output.sourceKind)},
                       {"slot", SourceSlotName(output.slot)},
                       {"source", SourceSlotName(output.source)},
                       {"sourceFile", SourceFileOf(SetOf(request.sets, output), output.source)},
                       {"tone", ToneName(output.tone)},
                       {"warnings", output.warnings},
                       {"rules", std::move(rules)}};
            // The "set" key appears only when the job recorded set folders, and it uses the same
            // clamp to the last folder.
            if (!summary.setFolders.empty()) entry["set"] = DisplayPath(summary.setFolders[std::min(output.set, summary.setFolders.size() - 1)]);
            outputs.push_back(std::move(entry));
        }
        Json report{{"total", summary.total},
                    {"succeeded", summary.succeeded},
                    {"failed", summary.total - summary.succeeded},
                    {"warned", OutputsWithWarnings(summary.outputs)},
                    {"summary", CountsLine(summary, session)},
                    {"outputs", std::move(outputs)}};
        // The companion keys are written only when companion files were written or failed. The
        // head snippet travels with them.
        if (!summary.companionFiles.empty() || !summary.companionsFailed.empty()) {
            Json companions = Json::array();
            for (const auto& file : summary.companionFiles) companions.push_back(DisplayPath(file));
            report["companions"] = std::move(companions);
            report["headSnippet"] = summary.headSnippet;
            if (!summary.companionNotes.empty()) report["companionNotes"] = summary.companionNotes;
            if (!summary.companionWarnings.empty()) report["companionWarnings"] = summary.companionWarnings;
        }
        Json fallbacks = Json::array();
        for (const auto& fallback : summary.fallbacks)
            fallbacks.push_back({{"slot", SourceSlotName(fallback.wanted)}, {"tone", ToneName(fallback.tone)},
                                 {"outputs", fallback.outputs}, {"sets", fallback.sets}});
        // fallbacks and staleFiles are always present in the report, as empty arrays when there is
        // nothing to list.
        report["fallbacks"] = std::move(fallbacks);
        Json stale = Json::array();
        for (const auto& file : summary.staleFiles) stale.push_back(DisplayPath(file));
        report["staleFiles"] = std::move(stale);
        // Printed as one compact line; invalid UTF-8 in messages or paths is replaced instead of
        // throwing.
        std::fputs((report.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n").c_str(), stdout);
    } else {
        std::fputs((CountsLine(summary, session) + "\n").c_str(), stdout);
        // The head lines a web page needs for what was just written.
        if (!summary.headSnippet.empty()) std::fputs(summary.headSnippet.c_str(), stdout);
    }
    std::fflush(stdout);
}

// A line per output whose file-type icon stood in, per broken rule (an error when it fails the run)
// and other warning, per output and companion file not written; notes on fallbacks and stale
// files. True when a file-type icon stood in for a picture.
bool Report(const GenerationSummary& summary, CliSession& session, const GenerationRequest& request) {
    bool fileIcon = false;
    for (std::size_t s = 0; s < request.sets.size(); ++s) {
        const std::string main = request.sets[s].Main().string(); // the path's bytes
        // At most one warning per source set: find_if stops at the first successful main-source
        // output that got the file-type icon.
        const auto icon = std::find_if(summary.outputs.begin(), summary.outputs.end(), [&](const OutputResult& output) {
            return output.set == s && output.succeeded && output.source == SourceSlot::Main && FileIconStoodIn(output.sourceKind, main);
        });
        if (icon == summary.outputs.end()) continue;
        fileIcon = true;
        Warn(FileIconWarning(main, ToUtf8(icon->message)));
    }
    for (const auto& output : summary.outputs) {
        const std::string path = "'" + DisplayPath(output.path) + "': ";
        for (const RuleBreak& broken : output.ruleBreaks) {
            if (broken.fails) Problem(path + RuleBreakText(broken));
            else Warn(path + RuleBreakText(broken));
        }
        for (const std::string& warning : output.warnings) {
            // A warning whose key matches a rule break was already printed as that rule's line, so
            // it is not printed a second time.
            const bool ruleLine = std::any_of(output.ruleBreaks.begin(), output.ruleBreaks.end(),
                                              [&](const RuleBreak& broken) { return broken.messageKey == warning; });
            if (!ruleLine) Warn(path + session.Text(warning));
        }
    }
    for (const auto& output : summary.outputs) {
        if (output.succeeded) continue;
        // The output's message is used as a translation key, and an empty message falls back to
        // the generic error text.
        const std::string reason = output.message.empty() ? session.Text("anErrorOccurred") : session.Text(ToUtf8(output.message));
        // An empty path marks an output whose name could not become a file name.
        Warn((output.path.empty() ? std::string("a refused name") : "'" + DisplayPath(output.path) + "'") + " was not written: " + reason);
    }
    for (const auto& failed : summary.companionsFailed) Warn("companion file not written: " + ToUtf8(failed));
    for (const auto& fallback : summary.fallbacks) Note(FallbackText(fallback, request.sets.size()));
    for (const auto& stale : summary.staleFiles) Note("'" + DisplayPath(stale) + "' was not written by this run (left as it is)");
    for (const auto& warning : summary.companionWarnings) Warn(warning);
    for (const auto& note : summary.companionNotes) Note(note);
    return fileIcon;
}

// The exit code of a finished job: 1 when something failed or a failing rule broke, when the
// file-type icon stood in unasked, or, with --strict, when anything was warned about.
ExitCode ExitOf(const GenerationSummary& summary, bool fileIcon, const GenerationRequest& request) {
    // Returns at the first check that applies, so only one reason is printed, in this order:
    // unwritten outputs, failed companions, failing rules, an unasked file-type icon, then
    // --strict warnings.
    const std::uint32_t notWritten = summary.total - summary.succeeded;
    // Unwritten outputs fail the run only when the job completed. For example, complete with 8 of
    // 10 written prints "2 of 10 outputs were not written" and exits with 1. An incomplete job
    // counts them as warnings below.
    if (notWritten > 0 && summary.complete)
        return Fail(ExitCode::WorkFailed, std::to_string(notWritten) + " of " + std::to_string(summary.total) + " outputs were not written");
    if (!summary.companionsFailed.empty())
        return Fail(ExitCode::WorkFailed, std::to_string(summary.companionsFailed.size()) + " companion files were not written");
    std::size_t failing = 0;
    for (const auto& output : summary.outputs)
        failing += static_cast<std::size_t>(std::count_if(output.ruleBreaks.begin(), output.ruleBreaks.end(),
                                                          [](const RuleBreak& broken) { return broken.fails; }));
    if (failing > 0) return Fail(ExitCode::WorkFailed, std::to_string(failing) + (failing == 1 ? " rule" : " rules") + " of the templates failed");
    if (fileIcon && !request.allowFileIcon)
        return Fail(ExitCode::WorkFailed, "the file-type icon was written in place of the picture (add --allow-file-icon to accept it)");
    // For example, 3 outputs with warnings in a job that was not complete and left 2 outputs
    // unwritten give warned 5, which fails only with --strict.
    const std::uint32_t warned = OutputsWithWarnings(summary.outputs) + (summary.complete ? 0 : notWritten);
    if (request.strict && warned > 0)
        return Fail(ExitCode::WorkFailed, std::to_string(warned) + (warned == 1 ? " output has" : " outputs have") + " warnings (--strict)");
    return ExitCode::Success;
}

// The exit code of a job that stopped before it began, with why.
ExitCode Stopped(const GenerationSummary& summary, CliSession& session) {
    std::string why = WhyStopped(summary, session);
    if (!summary.detail.empty()) why += ": " + ToUtf8(summary.detail);
    // Outcomes caused by the input or the folder exit with 2; Busy and any other outcome exit with
    // 1.
    const bool input = summary.outcome == GenerationOutcome::NoTemplates || summary.outcome == GenerationOutcome::FolderFailed ||
                       summary.outcome == GenerationOutcome::TooMany || summary.outcome == GenerationOutcome::NoDesktop ||
                       summary.outcome == GenerationOutcome::FolderBusy;
    return Fail(input ? ExitCode::UsageError : ExitCode::WorkFailed, why);
}

std::shared_ptr<TemplateSource> TemplatesOf(GenerationRequest& request) {
    // A template source already set on the request is used as it is. Otherwise the request's items
    // and group options move into an ItemListSource and are empty afterwards.
    if (request.templates) return request.templates;
    return std::make_shared<ItemListSource>(std::move(request.items), request.groupName, std::move(request.groupOptions));
}

// --dry-run: every output with its size, format, the source slot it takes and the file it is made
// from; nothing is written, no folder is made.
ExitCode PrintPlan(GenerationRequest& request, const std::filesystem::path& outputFolder) {
    TemplateList list = TemplatesOf(request)->Collect();
    // A template list that is unavailable or empty is a usage error even in a dry run.
    if (!list.available || list.items.empty()) return Fail(ExitCode::UsageError, "nothing to generate");
    PlanRefusal refusal;
    const auto plan = PlanGeneration(std::move(list), request.sets, outputFolder, refusal);
    if (!plan) return Fail(ExitCode::UsageError, "cannot plan the outputs: " + ToUtf8(refusal.detail));
    Json outputs = Json::array();
    std::string lines;
    for (const PlannedOutput& output : plan->outputs) {
        const GenerationItem& item = plan->items[output.item];
        // The planner leaves the path empty for a name that cannot be a file name, so the line
        // shows the name itself.
        const std::string path =
            output.path.empty() ? "(a name that cannot be a file name: " + ToUtf8(item.name) + ")" : DisplayPath(output.path);
        // When resizeMode is zero, the text line says "source size", but the JSON entry still
        // carries the item's width and height.
        const std::string size = item.resizeMode ? SizeText(item.width, item.height) : "source size";
        const std::string format = ToUtf8(ExtensionForImageFormat(item.imageFormat));
        const std::string file = DisplayPath(output.sourcePath);
        std::string from = SlotChoiceText(output.slot) + ": " + file;
        // A positive smallFramesUpTo means frames up to that size are taken from the set's small
        // source, and the line names that file too.
        if (output.smallFramesUpTo > 0)
            from += ", frames up to " + std::to_string(output.smallFramesUpTo) + " from small: " +
                    DisplayPath(plan->sets[output.set].sources.Path(SourceSlot::Small));
        lines += path + "  " + size + " " + format + "  from " + from + "\n";
        Json entry{{"path", DisplayPath(output.path)}, {"width", item.width},   {"height", item.height},
                   {"format", format},            {"slot", SourceSlotName(output.slot.wanted)},
                   {"source", SourceSlotName(output.slot.used)}, {"tone", ToneName(output.slot.tone)}, {"sourceFile", file}};
        if (output.smallFramesUpTo > 0) entry["smallFramesUpTo"] = output.smallFramesUpTo;
        outputs.push_back(std::move(entry));
    }
    if (request.json) {
        const Json report{{"dryRun", true}, {"total", plan->outputs.size()}, {"outputs", std::move(outputs)}};
        std::fputs((report.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n").c_str(), stdout);
    } else {
        std::fputs(lines.c_str(), stdout);
        std::fputs((std::to_string(plan->outputs.size()) + " outputs planned; nothing was written (--dry-run)\n").c_str(), stdout);
    }
    std::fflush(stdout);
    // Fallback notes go to standard error after standard output is flushed, so the plan comes
    // first.
    for (const auto& fallback : plan->fallbacks) Note(FallbackText(fallback, plan->sets.size()));
    return ExitCode::Success;
}

} // namespace

ExitCode RunGeneration(CliSession& session, GenerationRequest request) {
    // Paths stay the bytes they were given, whatever they are (a Latin-1 name included).
    if (request.sets.empty()) request.sets.push_back(MainOnly(std::filesystem::absolute(request.source).lexically_normal()));
    std::filesystem::path outputFolder = std::filesystem::absolute(request.outputFolder).lexically_normal();
    // A trailing separator leaves an empty file name, so "/out/pics/" becomes "/out/pics". A root
    // such as "/" has no relative path and stays as it is.
    if (!outputFolder.has_filename() && outputFolder.has_relative_path()) outputFolder = outputFolder.parent_path();
    // Returns before any folder is created, so a dry run writes nothing.
    if (request.dryRun) return PrintPlan(request, outputFolder);
    // OUTDIR and its missing parents, when this run makes them
    FolderCreation outdir = CreateFolders(outputFolder);
    // The folders made for OUTDIR are kept so that cleanup can remove them if nothing ends up
    // inside.
    std::vector<std::filesystem::path> created = std::move(outdir.created);
    if (outdir.error) {
        // When creation fails partway, the parents already made are removed again before the usage
        // error.
        RemoveEmptyFolders(created);
        return Fail(ExitCode::UsageError,
                    "cannot create output folder '" + DisplayPath(request.outputFolder) + "': " + outdir.error.message());
    }
    GenerationBindings bindings;
    bindings.templates = TemplatesOf(request);
    // Captures the first set's main path by value, so the job does not depend on the request after
    // this point.
    bindings.sourcePath = [source = request.sets.front().Main()] { return source; };
    // A test set binds only the main source path, not the source sets.
    if (!request.testSet) bindings.sources = [sets = request.sets] { return sets; };
    bindings.observer = std::make_shared<TerminalObserver>(ProgressBar::TerminalAttached());
    // The job's desktop folder is the resolved output folder, so a test set is written under
    // OUTDIR or the desktop fallback that testset chose.
    bindings.desktopFolder = [outputFolder] { return outputFolder; };
    bindings.waitForFolder = request.waitForFolder;
    auto* job = &session.Generation();
    job->Bind(std::move(bindings));
    // Both calls block until the job ends, and a test set goes through its own entry point.
    const GenerationSummary summary = request.testSet ? job->RunTestSetAndWait() : job->RunAndWait(outputFolder);
    // Folders the job made are merged with those made for OUTDIR, and cleanup runs whatever the
    // outcome, even before a stop is reported.
    created.insert(created.end(), summary.createdFolders.begin(), summary.createdFolders.end());
    RemoveEmptyFolders(created);

    // A job that never started prints nothing on standard output; its reason goes to standard
    // error with exit code 2 or 1.
    if (summary.outcome != GenerationOutcome::Finished) return Stopped(summary, session);
    PrintResult(summary, session, request);
    const bool fileIcon = Report(summary, session, request);
    return ExitOf(summary, fileIcon, request);
}

} // namespace xol::cli
