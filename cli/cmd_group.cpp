// group add|rm|rename: groups created and changed under the group editor's rules.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/accepted_name.h"
#include "cli/library_lookup.h"
#include "cli/source_file.h"
#include "core/random_id.h"
#include "core/text.h"
#include "engine/engine_api/xol_engine.h"
#include "library/library_model.h"
#include "library/library_queries.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace xol::cli {

namespace {

struct GroupOptions {
    std::string group;
    std::string name;
    std::string description;
    std::string icon;
};

constexpr std::uint16_t kIconSide = 256;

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
    auto source = std::make_unique<EngineSource>();
    source->path = FromUtf8(AbsolutePath(file));
    auto output = std::make_unique<EngineOutput>();
    output->toMemory = true;
    output->format = static_cast<std::uint8_t>(EngineFormat::PNG);
    output->targetWidth = kIconSide;
    output->targetHeight = kIconSide;
    output->fitMode = 2;
    EngineSource* sourceHandle = source.get();
    EngineOutput* outputHandle = output.get();
    if (!ProcessXol(&sourceHandle, &outputHandle) || output->outData.empty()) return std::nullopt;
    return std::move(output->outData);
}

ExitCode RunGroupAdd(const GroupOptions& options, CliSession& session) {
    if (!options.icon.empty()) {
        if (auto why = CheckReadableFile(options.icon, "icon"); !why.empty()) return Fail(ExitCode::UsageError, why);
    }
    if (!session.StartLibrary()) return session.StartFailure();
    const auto name = AcceptName(session, options.name, NameKind::Group);
    if (!name) return ExitCode::UsageError;
    xol::XolGroup group;
    group.name = *name;
    group.description = FromUtf8(options.description);
    if (!options.icon.empty()) {
        auto icon = RenderIcon(options.icon);
        if (!icon) return Fail(ExitCode::UsageError, "cannot decode icon '" + options.icon + "' as a picture");
        group.icon.data = std::move(*icon);
        group.icon.imageFormat = xol::ImageFormat::png;
        group.hasDudi = true;
    }
    group.xolId = session.Random().NewNodeId();
    group.xolVersion = session.Random().NewNodeId();
    WarnIfNameTaken(session, group.name, group.xolId);
    if (!session.Library().AddXolGroup(group)) return Fail(ExitCode::WorkFailed, "cannot save the group (details in log.txt)");
    std::printf("%s\n", group.xolId.c_str());
    return ExitCode::Success;
}

ExitCode RunGroupRemove(const GroupOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    const GroupLookup lookup = FindGroup(session.Library().Groups(), options.group);
    if (!lookup.group) return Fail(ExitCode::UsageError, lookup.error);
    if (!session.Library().DeleteXolGroup(lookup.group->xolId))
        return Fail(ExitCode::WorkFailed, "cannot remove the group (details in log.txt)");
    return ExitCode::Success;
}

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
    group->xolVersion = session.Random().NewNodeId();
    WarnIfNameTaken(session, group->name, group->xolId);
    if (!session.Library().UpdateXolGroup(*group, OptionsForm::Stored))
        return Fail(ExitCode::WorkFailed, "cannot save the group (details in log.txt)");
    return ExitCode::Success;
}

} // namespace

void AddGroupCommands(CLI::App& app, CommandTable& table) {
    CLI::App* group = app.add_subcommand("group", "Create, remove or rename a group");
    group->require_subcommand(1);

    auto add = std::make_shared<GroupOptions>();
    CLI::App* addCommand = group->add_subcommand("add", "Create a group; prints its xolId");
    addCommand->add_option("NAME", add->name, "Group name (1 to 25 characters)")->required();
    addCommand->add_option("--description", add->description, "Free text shown with the group")->option_text("TEXT");
    addCommand->add_option("--icon", add->icon, "Picture for the group's icon")->option_text("FILE");
    addCommand->callback([add, &table] { table.selected = [add, &table] { return RunGroupAdd(*add, table.session); }; });

    auto remove = std::make_shared<GroupOptions>();
    CLI::App* removeCommand = group->add_subcommand("rm", "Remove a group with all its folders and templates");
    removeCommand->add_option("GROUP", remove->group, "Group name or xolId")->required();
    removeCommand->callback(
        [remove, &table] { table.selected = [remove, &table] { return RunGroupRemove(*remove, table.session); }; });

    auto rename = std::make_shared<GroupOptions>();
    CLI::App* renameCommand = group->add_subcommand("rename", "Rename a group");
    renameCommand->add_option("GROUP", rename->group, "Group name or xolId")->required();
    renameCommand->add_option("NAME", rename->name, "New name (1 to 25 characters)")->required();
    renameCommand->callback(
        [rename, &table] { table.selected = [rename, &table] { return RunGroupRename(*rename, table.session); }; });
}

} // namespace xol::cli
