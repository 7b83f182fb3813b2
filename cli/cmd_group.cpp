// group add|rm|rename|export-set: groups created and changed under the group editor's rules; a
// group made from a preset or a set file, and a group written back as a set file.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/accepted_name.h"
#include "cli/library_lookup.h"
#include "cli/option_flags.h"
#include "cli/source_file.h"
#include "core/atomic_file.h"
#include "core/random_id.h"
#include "core/text.h"
#include "engine/engine_api/xol_engine.h"
#include "library/icon_set.h"
#include "library/library_model.h"
#include "library/library_queries.h"
#include "library/presets.h"
#include "library/set_group.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace xol::cli {

namespace {

// One instance per subcommand, each filled by CLI11. The three optional strings separate "flag not
// given" from "given with an empty value". Only flags that were given are applied to the set's
// group options.
struct GroupOptions {
    std::string group;
    std::string name;
    std::string description;
    std::string icon;
    std::string preset;  // group add --preset KEY
    std::string setFile; // group add --from-set FILE
    std::string output;  // export-set -o FILE
    std::optional<std::string> companions; // group add --companions LIST
    std::optional<std::string> smallThreshold; // group add --small-threshold PX
    std::optional<std::string> complete;       // group add --complete BOOL
    GroupOptionFlags app;                   // group add: the app's identity (--app-name …)
};

// The icon is rendered as a square of this many pixels on each side.
constexpr std::uint16_t kIconSide = 256;

// Only warns; a duplicate name is still accepted. `exceptXolId` skips the group being added or
// renamed so it does not match itself. The loop stops at the first other match, so at most one
// warning is printed.
void WarnIfNameTaken(CliSession& session, const std::u16string& name, const std::string& exceptXolId) {
    for (const auto& group : session.Library().Groups()) {
        if (group.name == name && group.xolId != exceptXolId) {
            Warn("another group is named '" + ToUtf8(name) + "': name them by xolId from now on");
            return;
        }
    }
}

// The icon as the group editor keeps it: the picture's PNG bytes.
std::optional<std::string> RenderIcon(const std::string& file) {
    // The picture is decoded by the engine into memory as a PNG at kIconSide × kIconSide, using
    // fit mode 2. No file is written.
    auto source = std::make_unique<EngineSource>();
    source->path = FromUtf8(AbsolutePath(file));
    auto output = std::make_unique<EngineOutput>();
    output->toMemory = true;
    output->format = static_cast<std::uint8_t>(EngineFormat::PNG);
    output->targetWidth = kIconSide;
    output->targetHeight = kIconSide;
    output->fitMode = 2;
    // ProcessXol takes pointer-to-pointer handles. These are plain locals, and the unique_ptrs
    // above still own both objects.
    EngineSource* sourceHandle = source.get();
    EngineOutput* outputHandle = output.get();
    // Returns nullopt if the engine reports a failure or produces no bytes. The caller turns
    // either case into a "cannot decode" usage error.
    if (!ProcessXol(&sourceHandle, &outputHandle) || output->outData.empty()) return std::nullopt;
    return std::move(output->outData);
}

// The set a new group is made from (a preset or a set file), read before the library opens.
std::optional<IconSet> SetForGroup(const GroupOptions& options) {
    // With neither --preset nor --from-set, an empty IconSet is returned. A plain `group add` then
    // takes the same path with no entries.
    if (options.preset.empty() && options.setFile.empty()) return IconSet{};
    if (!options.setFile.empty()) {
        // The file is checked first, so a missing or unreadable set file gets that message instead
        // of a read error. A preset needs no such check.
        if (auto why = CheckReadableFile(options.setFile, "set file"); !why.empty()) {
            (void)Fail(ExitCode::UsageError, why);
            // The error has already been printed by Fail, so the caller only needs to return
            // UsageError.
            return std::nullopt;
        }
    }
    // CLI11 rejects --preset together with --from-set, so at most one of them is non-empty here.
    IconSet set = options.preset.empty() ? ReadIconSet(options.setFile) : LoadPreset(options.preset);
    if (!set.error.empty()) {
        (void)Fail(ExitCode::UsageError, set.error);
        return std::nullopt;
    }
    // Warnings from reading the set are printed but never stop the add.
    for (const auto& warning : set.warnings) Warn(warning);
    return set;
}

// Every check on the input runs before StartLibrary. These are icon readability, the set, and the
// group option flags, so a bad argument fails without opening the library. The icon is decoded
// only after the name is accepted. Nothing is saved until AddGroupRecords.
ExitCode RunGroupAdd(const GroupOptions& options, CliSession& session) {
    if (!options.icon.empty()) {
        if (auto why = CheckReadableFile(options.icon, "icon"); !why.empty()) return Fail(ExitCode::UsageError, why);
    }
    auto set = SetForGroup(options);
    if (!set) return ExitCode::UsageError;
    // Each pair holds an option key and a pointer to the matching flag value. They are applied in
    // this order, and the first refusal ends the command.
    const std::pair<const char*, const std::optional<std::string>*> flags[] = {
        {"companions", &options.companions}, {"smallThreshold", &options.smallThreshold}, {"complete", &options.complete}};
    for (const auto& [key, value] : flags) {
        if (!*value) continue;
        if (const auto error = SetGroupOption(set->group, key, **value)) return Fail(ExitCode::UsageError, error->text);
    }
    if (auto refused = ApplyGroupOptionFlags(options.app, set->group); !refused.empty()) return Fail(ExitCode::UsageError, refused);
    // --description is the group's, and the app's too when the group's files carry the app's identity.
    std::vector<std::u16string> names;
    for (const auto& entry : set->entries) names.push_back(entry.name);
    // --description also becomes appDescription only when three things hold: it was given, the set
    // has no appDescription of its own, and UsesAppIdentity holds for the set's template names.
    if (!options.description.empty() && set->group.appDescription.empty() && UsesAppIdentity(set->group, names)) {
        if (const auto error = SetGroupOption(set->group, "appDescription", options.description))
            return Fail(ExitCode::UsageError, "--description" + error->text.substr(std::string_view("appDescription").size()));
    }
    if (!session.StartLibrary()) return session.StartFailure();
    const auto name = AcceptName(session, options.name, NameKind::Group);
    if (!name) return ExitCode::UsageError;
    // Builds the group record and the records under it from the set, with fresh ids from the
    // session's generator.
    GroupRecords records = RecordsFromSet(*set, *name, session.Random());
    xol::XolGroup& group = records.group;
    // The flag's text is used when --description was given, or when the set has no description.
    // Otherwise the description stays as RecordsFromSet filled it. With neither present, the
    // description is set to empty.
    if (!options.description.empty() || set->description.empty()) group.description = FromUtf8(options.description);
    if (!options.icon.empty()) {
        auto icon = RenderIcon(options.icon);
        // The file was readable, but the engine could not produce a picture from it. Nothing has
        // been saved yet.
        if (!icon) return Fail(ExitCode::UsageError, "cannot decode icon '" + options.icon + "' as a picture");
        group.icon.data = std::move(*icon);
        group.icon.imageFormat = xol::ImageFormat::png;
        // hasDudi is set alongside the icon bytes. The listing reports this flag as "hasIcon".
        group.hasDudi = true;
    }
    // The group's own new xolId is passed as the exception, so the warning concerns only other
    // groups.
    WarnIfNameTaken(session, group.name, group.xolId);
    if (!AddGroupRecords(session.Library(), records)) return Fail(ExitCode::WorkFailed, "cannot save the group (details in log.txt)");
    // As with `folder add`, only the new xolId is printed, so scripts can capture it.
    std::printf("%s\n", group.xolId.c_str());
    return ExitCode::Success;
}

// The group as a set file: what `group add --from-set` and `generate --set` read.
ExitCode RunGroupExportSet(const GroupOptions& options, CliSession& session) {
    // Locate accepts any library path, but only a path that resolves to a group is allowed to go
    // on.
    if (!session.StartLibrary()) return session.StartFailure();
    const Located located = Locate(session.Database(), session.Library().Groups(), options.group);
    if (!located.node) return Fail(ExitCode::UsageError, located.error);
    if (located.node->kind() != NodeKind::Group) return Fail(ExitCode::UsageError, "'" + options.group + "' is not a group");
    const IconSet set = SetFromTree(*located.tree);
    // A group with no templates is refused, so an empty set file is never written.
    if (set.entries.empty()) return Fail(ExitCode::UsageError, "group '" + options.group + "' has no template to write");
    const std::string text = WriteIconSet(set);
    // With "-", the text goes to standard output and no file is created.
    if (options.output == "-") {
        std::fputs(text.c_str(), stdout);
        return ExitCode::Success;
    }
    // Written whole or not at all: a full disk or a killed run leaves the old file as it was.
    if (const auto written = WriteFileAtomically(options.output, text); !written.ok())
        return Fail(ExitCode::WorkFailed, written.message);
    return ExitCode::Success;
}

// Looks the group up by name or xolId, then deletes it. The help text says its folders and
// templates go with it.
ExitCode RunGroupRemove(const GroupOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    const GroupLookup lookup = FindGroup(session.Library().Groups(), options.group);
    if (!lookup.group) return Fail(ExitCode::UsageError, lookup.error);
    if (!session.Library().DeleteXolGroup(lookup.group->xolId))
        return Fail(ExitCode::WorkFailed, "cannot remove the group (details in log.txt)");
    return ExitCode::Success;
}

// The new name is accepted before the stored row is read, so a bad name fails without touching the
// database.
ExitCode RunGroupRename(const GroupOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    const GroupLookup lookup = FindGroup(session.Library().Groups(), options.group);
    if (!lookup.group) return Fail(ExitCode::UsageError, lookup.error);
    const auto name = AcceptName(session, options.name, NameKind::Group);
    if (!name) return ExitCode::UsageError;
    // The stored row, options included, so a rename keeps what the record carries.
    auto group = ReadGroupRow(session.Database(), lookup.group->id);
    if (!group) return Fail(ExitCode::WorkFailed, "cannot read the group (details in log.txt)");
    group->name = *name;
    // The xolId stays the same across a rename; only xolVersion gets a fresh value.
    group->xolVersion = session.Random().NewNodeId();
    WarnIfNameTaken(session, group->name, group->xolId);
    // The row is saved with OptionsForm::Stored, matching the row just read back with its options.
    if (!session.Library().UpdateXolGroup(*group, OptionsForm::Stored))
        return Fail(ExitCode::WorkFailed, "cannot save the group (details in log.txt)");
    return ExitCode::Success;
}

} // namespace

// Registers four subcommands, each with its own options object. As in the folder commands, each
// callback only stores the run in `table.selected`.
void AddGroupCommands(CLI::App& app, CommandTable& table) {
    CLI::App* group = app.add_subcommand("group", "Create, remove or rename a group, or write one as a set file");
    group->require_subcommand(1);

    auto add = std::make_shared<GroupOptions>();
    CLI::App* addCommand = group->add_subcommand("add", "Create a group; prints its xolId");
    addCommand->add_option("NAME", add->name, "Group name (1 to 25 characters)")->required();
    addCommand->add_option("--description", add->description, "Free text shown with the group, and the app's description in its web manifest")
        ->option_text("TEXT");
    addCommand->add_option("--icon", add->icon, "Picture for the group's icon")->option_text("FILE");
    auto* presetOption = addCommand->add_option("--preset", add->preset,
                                                "Fill the group from a built-in preset (" + PresetKeys() + "; see 'presets')")
                             ->option_text("KEY");
    addCommand->add_option("--from-set", add->setFile, "Fill the group from a set file (as 'generate --set' reads it)")
        ->option_text("SET.json")
        ->excludes(presetOption);
    addCommand->add_option("--companions", add->companions,
                           "Companion files written after a generation: webmanifest, htmlHead, iosContents, "
                           "androidAdaptive, browserconfig (comma-separated; none for none)")
        ->option_text("LIST");
    addCommand->add_option("--small-threshold", add->smallThreshold,
                           "Outputs whose larger side is at most this many pixels take the small source (default 32)")
        ->option_text("PX");
    addCommand->add_option("--complete", add->complete,
                           "true (default): a template that is not written fails the generation; false: a warning")
        ->option_text("BOOL");
    static constexpr std::array<std::string_view, 1> kSpeltHere{"appDescription"}; // --description above
    AddGroupOptionFlags(*addCommand, add->app, kSpeltHere);
    addCommand->callback([add, &table] { table.selected = [add, &table] { return RunGroupAdd(*add, table.session); }; });

    auto remove = std::make_shared<GroupOptions>();
    CLI::App* removeCommand = group->add_subcommand("rm", "Remove a group with all its folders and templates");
    removeCommand->add_option("GROUP", remove->group, "Group name or xolId")->required();
    removeCommand->callback(
        [remove, &table] { table.selected = [remove, &table] { return RunGroupRemove(*remove, table.session); }; });

    auto exportSet = std::make_shared<GroupOptions>();
    CLI::App* exportCommand = group->add_subcommand("export-set", "Write a group as a set file (- for standard output)");
    exportCommand->add_option("GROUP", exportSet->group, "Group name or xolId")->required();
    // Required, so export-set always has a target. "-" selects standard output.
    exportCommand->add_option("-o,--output", exportSet->output, "The set file to write")->option_text("FILE")->required();
    exportCommand->callback(
        [exportSet, &table] { table.selected = [exportSet, &table] { return RunGroupExportSet(*exportSet, table.session); }; });

    auto rename = std::make_shared<GroupOptions>();
    CLI::App* renameCommand = group->add_subcommand("rename", "Rename a group");
    renameCommand->add_option("GROUP", rename->group, "Group name or xolId")->required();
    renameCommand->add_option("NAME", rename->name, "New name (1 to 25 characters)")->required();
    renameCommand->callback(
        [rename, &table] { table.selected = [rename, &table] { return RunGroupRename(*rename, table.session); }; });
}

} // namespace xol::cli
