// verify: checks an existing output folder against a group, a set file or a preset without writing
// anything (for CI): every template's file is there, in its format and size, within its rules;
// pictures no template names are listed. Exit 0 when all is as planned, 1 naming each problem.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/library_lookup.h"
#include "cli/source_file.h"
#include "core/path_text.h"
#include "core/text.h"
#include "generation/folder_check.h"
#include "generation/library_template_source.h"
#include "library/icon_set.h"
#include "library/library_model.h"
#include "library/presets.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace xol::cli {

namespace {

// arguments holds one or two positionals. Their meaning depends on whether --set or --preset was
// given, and RunVerify checks the count.
struct VerifyOptions {
    std::vector<std::string> arguments; // GROUP OUTDIR, or OUTDIR with --set or --preset
    std::string setFile;
    std::string preset;
    bool json = false;
    bool strict = false;
};

// Gives each finding kind the key written in the JSON "kind" field. RuleBroken becomes "rule" and
// Unplanned becomes "notPlanned". A value outside the listed kinds becomes "unknown".
std::string_view KindName(FolderFinding::Kind kind) {
    switch (kind) {
    case FolderFinding::Kind::Missing: return "missing";
    case FolderFinding::Kind::Unreadable: return "unreadable";
    case FolderFinding::Kind::WrongFormat: return "wrongFormat";
    case FolderFinding::Kind::WrongSize: return "wrongSize";
    case FolderFinding::Kind::MissingFrames: return "missingFrames";
    case FolderFinding::Kind::RuleBroken: return "rule";
    case FolderFinding::Kind::Unplanned: return "notPlanned";
    }
    return "unknown";
}

// The templates to check: a preset or set file (outputs right in OUTDIR), or every template of a
// library group (in OUTDIR/GROUP/).
std::optional<TemplateList> TemplatesToCheck(const VerifyOptions& options, CliSession& session, ExitCode& failure) {
    TemplateList list;
    if (!options.setFile.empty() || !options.preset.empty()) {
        // A non-empty preset takes precedence over a set file; the parser's excludes rule keeps
        // the two from being given together.
        IconSet set = options.preset.empty() ? ReadIconSet(options.setFile) : LoadPreset(options.preset);
        // A set that fails to load ends the check with a usage error passed back through failure.
        // Warnings from a set that did load are only printed.
        if (!set.error.empty()) {
            failure = Fail(ExitCode::UsageError, set.error);
            return std::nullopt;
        }
        for (const auto& warning : set.warnings) Warn(warning);
        list.groupOptions = set.group;
        // Each entry's folders, name and options are moved into its GenerationItem, so the set's
        // entries are consumed here.
        for (auto& entry : set.entries)
            list.items.push_back(GenerationItem{std::move(entry.folders), std::move(entry.name), entry.imageFormat, entry.width,
                                                entry.height, entry.resizeMode, entry.outSideMode, std::move(entry.options)});
        // A check against a set needs only the session's messages. A check against a group also
        // needs the library, which is started below.
        if (!session.StartMessages()) {
            failure = session.StartFailure();
            return std::nullopt;
        }
        return list;
    }
    if (!session.StartLibrary()) {
        failure = session.StartFailure();
        return std::nullopt;
    }
    // The first positional is looked up by name or xolId. A node that is found but is not a group
    // gets its own message; when nothing is found, the lookup's error is reported.
    const Located located = Locate(session.Database(), session.Library().Groups(), options.arguments.front());
    if (!located.node || located.node->kind() != NodeKind::Group) {
        failure = Fail(ExitCode::UsageError, located.node ? "'" + options.arguments.front() + "' is not a group" : located.error);
        return std::nullopt;
    }
    LibrarySelection selection{located.group, TemplatesOf(*located.tree)};
    // The source gets a lambda that returns a copy of the selection, and Collect reads the
    // templates through the shared database.
    LibraryTemplateSource source(session.SharedDatabase(), [selection] { return selection; });
    return source.Collect();
}

ExitCode RunVerify(const VerifyOptions& options, CliSession& session) {
    const bool fromSet = !options.setFile.empty() || !options.preset.empty();
    // The expected count is one positional (OUTDIR) with --set or --preset, and two (GROUP OUTDIR)
    // otherwise. For example, "verify --preset KEY a b" fails here with exit code 2.
    if (options.arguments.size() != (fromSet ? 1u : 2u))
        return Fail(ExitCode::UsageError, fromSet ? "verify " + std::string(options.preset.empty() ? "--set" : "--preset") + " needs OUTDIR"
                                                  : "verify needs GROUP and OUTDIR (or --set SET.json, or --preset KEY)");
    // OUTDIR is the last positional in both forms.
    const std::string& outdir = options.arguments.back();
    std::error_code error;
    // This overload takes an error_code, so a path that cannot be examined counts as "not a
    // folder" instead of throwing.
    if (!std::filesystem::is_directory(outdir, error)) return Fail(ExitCode::UsageError, "'" + outdir + "' is not a folder");
    // Only a default: TemplatesToCheck sets failure whenever it returns nothing.
    ExitCode failure = ExitCode::UsageError;
    auto list = TemplatesToCheck(options, session, failure);
    if (!list) return failure;
    if (list->items.empty()) return Fail(ExitCode::UsageError, "no template to check");
    PlanRefusal refusal;
    // Uses the same planning step as generation, with OUTDIR made absolute, so the paths checked
    // are the ones a run would write. A refused plan is a usage error.
    const auto plan = PlanGeneration(std::move(*list), {EverySlotGiven()}, std::filesystem::path(AbsolutePath(outdir)), refusal);
    if (!plan) return Fail(ExitCode::UsageError, "cannot plan the outputs: " + ToUtf8(refusal.detail));

    const FolderCheck check = CheckFolder(*plan);
    std::size_t problems = 0, warnings = 0;
    // Each finding counts as either a problem or a warning. For example, findings that fail, fail
    // and don't fail give problems 2 and warnings 1.
    for (const FolderFinding& finding : check.findings) (finding.fails ? problems : warnings) += 1;
    if (options.json) {
        nlohmann::ordered_json findings = nlohmann::ordered_json::array();
        for (const FolderFinding& finding : check.findings)
            findings.push_back({{"path", DisplayPath(finding.path)}, {"kind", KindName(finding.kind)}, {"detail", finding.detail},
                                {"fails", finding.fails}});
        const nlohmann::ordered_json report{{"planned", check.planned}, {"good", check.good}, {"problems", problems},
                                            {"warnings", warnings}, {"findings", std::move(findings)}};
        // An indent of -1 prints the report as one compact line. The replace handler substitutes
        // invalid UTF-8 in paths or details instead of throwing.
        std::fputs((report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n").c_str(), stdout);
    } else {
        std::fputs((std::to_string(check.good) + " of " + std::to_string(check.planned) + " files as planned\n").c_str(), stdout);
    }
    // Standard output is flushed before the findings go to standard error, so the summary appears
    // first when both streams share a terminal.
    std::fflush(stdout);
    // Findings are printed on standard error in JSON mode too, so standard output carries only the
    // report.
    for (const FolderFinding& finding : check.findings) {
        const std::string line = "'" + DisplayPath(finding.path) + "': " + finding.detail;
        if (finding.fails) Problem(line);
        else Warn(line);
    }
    // Any failing finding ends with exit 1. Warnings do so only with --strict, and otherwise the
    // result is 0.
    if (problems > 0) return Fail(ExitCode::WorkFailed, std::to_string(problems) + (problems == 1 ? " problem" : " problems") + " found");
    if (options.strict && warnings > 0)
        return Fail(ExitCode::WorkFailed, std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") + " (--strict)");
    return ExitCode::Success;
}

} // namespace

void AddVerifyCommand(CLI::App& app, CommandTable& table) {
    auto options = std::make_shared<VerifyOptions>();
    CLI::App* command = app.add_subcommand(
        "verify", "Check an existing output folder against a group, a set file or a preset, writing nothing");
    command->add_option("GROUP OUTDIR", options->arguments, "GROUP (name or xolId) and the folder to check; with --set or --preset: OUTDIR")
        ->required()
        ->expected(1, 2);
    command->add_option("--set", options->setFile, "Check against the templates of a set file")->option_text("SET.json");
    command->add_option("--preset", options->preset, "Check against a built-in preset (" + PresetKeys() + ")")
        ->option_text("KEY")
        ->excludes("--set");
    command->add_flag("--json", options->json, "Print the counts and every finding as JSON");
    command->add_flag("--strict", options->strict, "Files no template names end the check with 1 too");
    command->footer("Checks each template's file: present (unless the set's \"complete\" is false), its format by\n"
                    "its signature, its size and icon frames, its rules (alpha, maxBytes). Pictures beside them that\n"
                    "no template names are listed. Exit status: 0 as planned, 1 problems found, 2 usage error.");
    command->callback([options, &table] { table.selected = [options, &table] { return RunVerify(*options, table.session); }; });
}

} // namespace xol::cli
