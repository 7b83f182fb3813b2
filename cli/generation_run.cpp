#include "cli/generation_run.h"

#include "cli/cli_session.h"
#include "cli/picture_source.h"
#include "cli/progress_bar.h"
#include "core/folders.h"
#include "core/path_text.h"
#include "core/text.h"
#include "core/translator.h"
#include "generation/generation_item.h"
#include "generation/generation_job.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace xol::cli {

namespace {

// The terminal's view of a job: the bar follows the progress Signal.
class TerminalObserver final : public GenerationObserver {
public:
    explicit TerminalObserver(bool enabled) : bar_("generating", enabled) {}
    void OpenProgress(std::uint16_t total) override {
        total_ = total;
        bar_.Update(0, total);
    }
    void Progress(std::uint16_t done, std::uint16_t total) override { bar_.Update(done, total); }
    void WaitingForFolder(const std::filesystem::path& folder) override {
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
    return ToUtf8(FillCounts(FromUtf8(session.Text("generatedImages")), summary.succeeded, summary.total));
}

std::string WhyStopped(const GenerationSummary& summary, CliSession& session) {
    switch (summary.outcome) {
    case GenerationOutcome::NoTemplates: return session.Text("noImageTemplateFound");
    case GenerationOutcome::FolderFailed: return "cannot create the output folders";
    case GenerationOutcome::TooMany: return "more templates than one job can hold (65535)";
    case GenerationOutcome::NoDesktop: return "no output folder for the test set";
    case GenerationOutcome::Busy: return "a generation is already running";
    case GenerationOutcome::FolderBusy: return "the output folder is in use (--no-wait)";
    default: return session.Text("anErrorOccurred");
    }
}

// Removes the folders a run created and left empty (a job that stopped early, outputs that all
// failed), children before parents; folders that hold anything stay.
void RemoveEmptyFolders(const std::vector<std::filesystem::path>& created) {
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        const std::filesystem::path& folder = *it;
        std::error_code error;
        if (std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error) && !error)
            std::filesystem::remove(folder, error);
    }
}

// The finished job's result: one JSON object, or the counts line and the HTML head lines.
void PrintResult(const GenerationSummary& summary, CliSession& session, bool json) {
    if (json) {
        nlohmann::ordered_json outputs = nlohmann::ordered_json::array();
        for (const auto& output : summary.outputs) {
            outputs.push_back({{"path", DisplayPath(output.path)},
                               {"success", output.succeeded},
                               {"message", ToUtf8(output.message)},
                               {"width", output.outputWidth},
                               {"height", output.outputHeight},
                               {"sourceKind", SourceKindName(output.sourceKind)},
                               {"warnings", output.warnings}});
        }
        nlohmann::ordered_json report{{"total", summary.total},
                                    {"succeeded", summary.succeeded},
                                    {"failed", summary.total - summary.succeeded},
                                    {"summary", CountsLine(summary, session)},
                                    {"outputs", std::move(outputs)}};
        if (!summary.companionFiles.empty() || !summary.companionsFailed.empty()) {
            nlohmann::ordered_json companions = nlohmann::ordered_json::array();
            for (const auto& file : summary.companionFiles) companions.push_back(DisplayPath(file));
            report["companions"] = std::move(companions);
            report["headSnippet"] = summary.headSnippet;
            if (!summary.companionNotes.empty()) report["companionNotes"] = summary.companionNotes;
            if (!summary.companionWarnings.empty()) report["companionWarnings"] = summary.companionWarnings;
        }
        std::fputs((report.dump() + "\n").c_str(), stdout);
    } else {
        std::fputs((CountsLine(summary, session) + "\n").c_str(), stdout);
        // The head lines a web page needs for what was just written.
        if (!summary.headSnippet.empty()) std::fputs(summary.headSnippet.c_str(), stdout);
    }
    std::fflush(stdout);
}

// A warning line per blank output, per output and companion file not written; whether the
// file-type icon stood in for the picture (every output comes from the same source, so one line
// says it).
bool WarnOfFailures(const GenerationSummary& summary, CliSession& session, const std::string& sourcePath) {
    const auto iconOutput = std::find_if(summary.outputs.begin(), summary.outputs.end(), [&](const OutputResult& output) {
        return output.succeeded && FileIconStoodIn(output.sourceKind, sourcePath);
    });
    const bool fileIcon = iconOutput != summary.outputs.end();
    if (fileIcon) Warn(FileIconWarning(sourcePath, ToUtf8(iconOutput->message)));
    for (const auto& output : summary.outputs)
        for (const std::string& warning : output.warnings) Warn("'" + DisplayPath(output.path) + "': " + session.Text(warning));
    for (const auto& output : summary.outputs) {
        if (output.succeeded) continue;
        const std::string reason = output.message.empty() ? session.Text("anErrorOccurred") : session.Text(ToUtf8(output.message));
        Warn((output.path.empty() ? std::string("a refused name") : "'" + DisplayPath(output.path) + "'") + " was not written: " + reason);
    }
    for (const auto& failed : summary.companionsFailed) Warn("companion file not written: " + ToUtf8(failed));
    for (const auto& warning : summary.companionWarnings) Warn(warning);
    for (const auto& note : summary.companionNotes) Note(note);
    return fileIcon;
}

// The exit code of a finished job.
ExitCode ExitOf(const GenerationSummary& summary, bool fileIcon, bool allowFileIcon) {
    if (summary.succeeded != summary.total)
        return Fail(ExitCode::WorkFailed, std::to_string(summary.total - summary.succeeded) + " of " +
                                              std::to_string(summary.total) + " outputs were not written");
    if (!summary.companionsFailed.empty())
        return Fail(ExitCode::WorkFailed, std::to_string(summary.companionsFailed.size()) + " companion files were not written");
    if (fileIcon && !allowFileIcon)
        return Fail(ExitCode::WorkFailed, "the file-type icon was written in place of the picture (add --allow-file-icon to accept it)");
    return ExitCode::Success;
}

// The exit code of a job that stopped before it began, with why.
ExitCode Stopped(const GenerationSummary& summary, CliSession& session) {
    std::string why = WhyStopped(summary, session);
    if (!summary.detail.empty()) why += ": " + ToUtf8(summary.detail);
    const bool input = summary.outcome == GenerationOutcome::NoTemplates || summary.outcome == GenerationOutcome::FolderFailed ||
                       summary.outcome == GenerationOutcome::TooMany || summary.outcome == GenerationOutcome::NoDesktop ||
                       summary.outcome == GenerationOutcome::FolderBusy;
    return Fail(input ? ExitCode::UsageError : ExitCode::WorkFailed, why);
}

} // namespace

ExitCode RunGeneration(CliSession& session, GenerationRequest request) {
    // Paths stay the bytes they were given, whatever they are (a Latin-1 name included).
    const std::filesystem::path source = std::filesystem::absolute(request.source).lexically_normal();
    std::filesystem::path outputFolder = std::filesystem::absolute(request.outputFolder).lexically_normal();
    if (!outputFolder.has_filename() && outputFolder.has_relative_path()) outputFolder = outputFolder.parent_path();
    // OUTDIR and its missing parents, when this run makes them
    FolderCreation outdir = CreateFolders(outputFolder);
    std::vector<std::filesystem::path> created = std::move(outdir.created);
    if (outdir.error) {
        RemoveEmptyFolders(created);
        return Fail(ExitCode::UsageError,
                    "cannot create output folder '" + DisplayPath(request.outputFolder) + "': " + outdir.error.message());
    }
    GenerationBindings bindings;
    bindings.templates = request.templates ? request.templates
                                           : std::make_shared<ItemListSource>(std::move(request.items), request.groupName,
                                                                              std::move(request.groupOptions));
    bindings.sourcePath = [source] { return source; };
    bindings.observer = std::make_shared<TerminalObserver>(ProgressBar::TerminalAttached());
    bindings.desktopFolder = [outputFolder] { return outputFolder; };
    bindings.waitForFolder = request.waitForFolder;
    auto* job = &session.Generation();
    job->Bind(std::move(bindings));
    const GenerationSummary summary = request.testSet ? job->RunTestSetAndWait() : job->RunAndWait(outputFolder);
    created.insert(created.end(), summary.createdFolders.begin(), summary.createdFolders.end());
    RemoveEmptyFolders(created);

    if (summary.outcome != GenerationOutcome::Finished) return Stopped(summary, session);
    PrintResult(summary, session, request.json);
    const bool fileIcon = WarnOfFailures(summary, session, request.source.string());
    return ExitOf(summary, fileIcon, request.allowFileIcon);
}

} // namespace xol::cli
