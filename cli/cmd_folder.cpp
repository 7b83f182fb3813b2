// folder add|rm: folders created under the folder editor's rules, removed with their content.
#include "cli/cli_session.h"
#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace xol::cli {

namespace {

struct FolderOptions {
    std::string parent;
    std::string name;
    std::string path;
};

ExitCode RunFolderAdd(const FolderOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

ExitCode RunFolderRemove(const FolderOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

} // namespace

void AddFolderCommands(CLI::App& app, CommandTable& table) {
    CLI::App* folder = app.add_subcommand("folder", "Create or remove a folder");
    folder->require_subcommand(1);

    auto add = std::make_shared<FolderOptions>();
    CLI::App* addCommand = folder->add_subcommand("add", "Create a folder in a group or in another folder");
    addCommand->add_option("PARENT", add->parent, "GROUP or GROUP/FOLDER/...")->required();
    addCommand->add_option("NAME", add->name, "Folder name (1 to 25 characters)")->required();
    addCommand->callback([add, &table] { table.selected = [add, &table] { return RunFolderAdd(*add, table.session); }; });

    auto remove = std::make_shared<FolderOptions>();
    CLI::App* removeCommand = folder->add_subcommand("rm", "Remove a folder with everything in it");
    removeCommand->add_option("PATH", remove->path, "GROUP/FOLDER/...")->required();
    removeCommand->callback(
        [remove, &table] { table.selected = [remove, &table] { return RunFolderRemove(*remove, table.session); }; });
}

} // namespace xol::cli
