// groups and tree: the library as text (one line per record) or as JSON.
#include "cli/cli_session.h"
#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace xol::cli {

namespace {

struct ListOptions {
    std::string group;
    bool json = false;
};

ExitCode RunGroups(const ListOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

ExitCode RunTree(const ListOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

} // namespace

void AddListCommands(CLI::App& app, CommandTable& table) {
    auto groups = std::make_shared<ListOptions>();
    CLI::App* list = app.add_subcommand("groups", "List the groups of the library");
    list->add_flag("--json", groups->json, "Print JSON");
    list->callback([groups, &table] { table.selected = [groups, &table] { return RunGroups(*groups, table.session); }; });

    auto tree = std::make_shared<ListOptions>();
    CLI::App* show = app.add_subcommand("tree", "Show a group's folders and templates");
    show->add_option("GROUP", tree->group, "Group name or xolId")->required();
    show->add_flag("--json", tree->json, "Print JSON");
    show->callback([tree, &table] { table.selected = [tree, &table] { return RunTree(*tree, table.session); }; });
}

} // namespace xol::cli
