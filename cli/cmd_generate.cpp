// generate: the generation job over a group of the library (every template, or only the listed
// paths), over a set file or over a built-in preset, with a progress bar on a terminal and a
// summary or JSON. A set file and a preset take one path and leave the library closed. One source
// with optional slots (--source SLOT=FILE), or several sources each into its own folder; --dry-run
// prints the plan, --strict fails on warnings.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/generation_run.h"
#include "cli/library_lookup.h"
#include "cli/option_flags.h"
#include "library/icon_set.h"
#include "library/library_model.h"
#include "library/presets.h"
#include "generation/generation_item.h"
#include "generation/library_template_source.h"
#include "cli/source_file.h"
#include "cli/source_sets.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <set>

namespace xol::cli {

namespace {

struct GenerateOptions {
    std::vector<std::string> arguments; // GROUP SOURCE... OUTDIR, or SOURCE... OUTDIR with --set or --preset
    std::string setFile;
    std::string preset;
    std::vector<std::string> only;
    std::vector<std::string> slotSources; // --source SLOT=FILE
    std::string each;                     // --each DIR
    bool json = false;
    bool allowFileIcon = false;
    bool dryRun = false;
    bool strict = false;
    GroupOptionFlags app; // the app's identity over the set's (--set and --preset)
    bool noWait = false;
};

// Marks a node and everything below it as ticked.
void Tick(const LibraryTreeNode& node, std::set<std::string>& ticked) {
    ticked.insert(node.xolId());
    for (const auto& child : node.children) Tick(child, ticked);
}

// The ticked templates in the job's order: depth first, parent before children.
void CollectTicked(const LibraryTreeNode& node, const std::set<std::string>* ticked, std::vector<xol::XolImage>& images) {
    if (node.kind() == NodeKind::Image) {
        if (!ticked || ticked->count(node.xolId())) images.push_back(std::get<xol::XolImage>(node.record));
        return;
    }
    for (const auto& child : node.children) CollectTicked(child, ticked, images);
}

// GROUP with every template ticked, or only those at or below the --only paths.
ExitCode GenerateGroup(const GenerateOptions& options, CliSession& session, GenerationRequest request) {
    if (!session.StartLibrary()) return session.StartFailure();
    const Located located = Locate(session.Database(), session.Library().Groups(), options.arguments.front());
    if (!located.node) return Fail(ExitCode::UsageError, located.error);
    if (located.node->kind() != NodeKind::Group)
        return Fail(ExitCode::UsageError, "'" + options.arguments.front() + "' is not a group (use --only GROUP/PATH)");
    std::set<std::string> ticked;
    for (const auto& path : options.only) { // GROUP/FOLDER/.../NAME, or FOLDER/.../NAME inside GROUP
        std::string error;
        const LibraryTreeNode* only = LocateInGroup(located, session.Library().Groups(), path, error);
        if (!only)
            return Fail(ExitCode::UsageError,
                        "--only '" + path + "' is not inside group '" + options.arguments.front() + "': " + error);
        Tick(*only, ticked);
    }
    // The desktop program's template source: each template's folder chain from the database.
    LibrarySelection selection{located.group, {}};
    CollectTicked(*located.tree, options.only.empty() ? nullptr : &ticked, selection.ticked);
    request.templates = std::make_shared<LibraryTemplateSource>(
        session.SharedDatabase(), [selection = std::move(selection)] { return selection; });
    if (!session.StartGeneration()) return session.StartFailure();
    return RunGeneration(session, std::move(request));
}

ExitCode RunGenerate(const GenerateOptions& options, CliSession& session) {
    const bool fromSet = !options.setFile.empty() || !options.preset.empty();
    const std::string setFlag = options.preset.empty() ? "--set" : "--preset";
    if (fromSet && !options.only.empty()) return Fail(ExitCode::UsageError, "--only cannot be combined with " + setFlag);
    if (!fromSet && options.app.Any())
        return Fail(ExitCode::UsageError, options.app.Given() +
                                              ": only with --set or --preset; a library group keeps its own (group add, or the group editor)");
    // GROUP (without a set), the sources (none with --each), OUTDIR
    const std::size_t fixed = (fromSet ? 1u : 2u);
    const std::size_t least = fixed + (options.each.empty() ? 1u : 0u);
    if (options.arguments.size() < least) {
        if (!options.each.empty())
            return Fail(ExitCode::UsageError, fromSet ? "generate " + setFlag + " --each DIR needs OUTDIR" : "generate --each DIR needs GROUP and OUTDIR");
        return Fail(ExitCode::UsageError, fromSet ? "generate " + setFlag + " needs SOURCE and OUTDIR"
                                                  : "generate needs GROUP, SOURCE and OUTDIR (or --set SET.json, or --preset KEY)");
    }
    SourceArguments sources;
    sources.sources.assign(options.arguments.begin() + (fromSet ? 0 : 1), options.arguments.end() - 1);
    sources.slotOptions = options.slotSources;
    sources.each = options.each;
    std::string error;
    auto sets = SourceSetsOf(sources, error);
    if (!sets) return Fail(ExitCode::UsageError, error);
    GenerationRequest request;
    request.sets = std::move(*sets);
    request.outputFolder = options.arguments.back();
    request.json = options.json;
    request.allowFileIcon = options.allowFileIcon;
    request.dryRun = options.dryRun;
    request.strict = options.strict;
    request.waitForFolder = !options.noWait;
    if (fromSet) {
        // A preset is a set file compiled into the program: both take this one path.
        IconSet set = options.preset.empty() ? ReadIconSet(options.setFile) : LoadPreset(options.preset);
        if (!set.error.empty()) return Fail(ExitCode::UsageError, set.error);
        for (const auto& warning : set.warnings) Warn(warning);
        if (auto refused = ApplyGroupOptionFlags(options.app, set.group); !refused.empty()) return Fail(ExitCode::UsageError, refused);
        request.groupOptions = set.group;
        for (auto& entry : set.entries) {
            request.items.push_back(GenerationItem{std::move(entry.folders), std::move(entry.name), entry.imageFormat,
                                                   entry.width, entry.height, entry.resizeMode, entry.outSideMode,
                                                   std::move(entry.options)});
        }
        // The library stays closed: an icon set needs only the job and the engine.
        if (!session.StartGeneration()) return session.StartFailure();
        return RunGeneration(session, std::move(request));
    }
    return GenerateGroup(options, session, std::move(request));
}

} // namespace

void AddGenerateCommand(CLI::App& app, CommandTable& table) {
    auto options = std::make_shared<GenerateOptions>();
    CLI::App* command = app.add_subcommand("generate", "Generate every template of a group, or of an icon set, from SOURCE");
    command->add_option("GROUP SOURCE... OUTDIR", options->arguments,
                        "GROUP (name or xolId), the source pictures and the output folder; with --set or --preset: "
                        "SOURCE... OUTDIR. Several sources: each set goes into OUTDIR/<source name>/")
        ->required()
        ->expected(1, -1);
    command->add_option("--set", options->setFile,
                        "Generate the templates listed in an icon-set JSON file instead of a library group")
        ->option_text("SET.json");
    command->add_option("--preset", options->preset,
                        "Generate a built-in preset (" + PresetKeys() + "; see 'presets') instead of a library group")
        ->option_text("KEY")
        ->excludes("--set");
    command->add_option("--only", options->only, "Only this template or folder (GROUP/FOLDER/.../NAME, or FOLDER/.../NAME inside GROUP); repeatable")
        ->option_text("PATH")
        ->allow_extra_args(false)
        ->take_all();
    command->add_option("--source", options->slotSources,
                        "An optional source of the set: small (outputs up to the small-source threshold, 32 px by "
                        "default), dark, tinted, monochrome, foreground, background; repeatable")
        ->option_text("SLOT=FILE")
        ->allow_extra_args(false) // one FILE each time: SOURCE and OUTDIR may follow
        ->take_all();
    command->add_option("--each", options->each, "Every picture file of DIR is a source (each into OUTDIR/<name>/)")
        ->option_text("DIR");
    command->add_flag("--dry-run", options->dryRun,
                      "Print every output with its size and the source it is made from; write nothing");
    command->add_flag("--strict", options->strict, "Warnings (a rule set to warn, a blank picture…) end the run with 1 too");
    command->add_flag("--json", options->json, "Print the counts and every output path with its success as JSON");
    command->add_flag("--allow-file-icon", options->allowFileIcon,
                      "Accept the file-type icon when a picture file cannot be read (exit 0 instead of 1)");
    AddGroupOptionFlags(*command, options->app);
    command->add_flag("--no-wait", options->noWait,
                      "When another run is writing into OUTDIR, exit with 2 at once instead of waiting for its end");
    command->footer("Output: OUTDIR/GROUP/FOLDER/.../NAME.EXT for a group, OUTDIR/FOLDER/.../NAME.EXT for a set or preset\n"
                    "(OUTDIR/<source name>/… for each of several sources).\n"
                    "Rules of the templates (upscale, alpha, maxBytes; complete for the set): a rule set to refuse,\n"
                    "forbid or opaque, or a file above maxBytes, ends the run with 1; warn only warns (--strict: 1).\n"
                    "Set file: a JSON list of {\"name\", \"format\", \"width\", \"height\", \"fit\": \"resize\"|\"none\",\n"
                    "\"mode\": \"pad\"|\"crop\", \"folder\": \"a/b\" (optional)} plus the template options\n"
                    "(\"background\", \"icoSizes\", \"icoPngFrom\", \"padding\", \"resample\", \"interlace\",\n"
                    "\"opaque\", \"upscale\", \"source\", \"missingSource\", \"smallThreshold\", \"alpha\", \"maxBytes\",\n"
                    "\"safeZone\", \"mask\", \"keepAlpha\"); or an object {\"name\", \"description\", \"comment\",\n"
                    "\"companions\", \"svgCopy\", \"adaptiveBackground\", \"smallThreshold\", \"complete\", the app's\n"
                    "\"appName\" … \"appId\" (the flags above), \"templates\": [that list]}. Any other key is an error.\n"
                    "Companion files (\"companions\": webmanifest, htmlHead, iosContents, androidAdaptive,\n"
                    "browserconfig) are written after the pictures and list only those really written;\n"
                    "the HTML head lines are printed too.");
    command->callback(
        [options, &table] { table.selected = [options, &table] { return RunGenerate(*options, table.session); }; });
}

} // namespace xol::cli
