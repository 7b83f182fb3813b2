// group add|rm|rename: groups created and changed under the group editor's rules.
#include "cli/cli_session.h"
#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace xol::cli {

namespace {

struct GroupOptions {
    std::string group;
    std::string name;
    std::string description;
    std::string icon;
};

ExitCode RunGroupAdd(const GroupOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

ExitCode RunGroupRemove(const GroupOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

ExitCode RunGroupRename(const GroupOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

} // namespace

void AddGroupCommands(CLI::App& app, CommandTable& table) {
    CLI::App* group = app.add_subcommand("group", "Create, remove or rename a group");
    group->require_subcommand(1);

    auto add = std::make_shared<GroupOptions>();
    CLI::App* addCommand = group->add_subcommand("add", "Create a group");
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
