// folder add|rm: folders created under the folder editor's rules, removed with their content.
#include "cli/accepted_name.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/library_lookup.h"
#include "core/random_id.h"
#include "core/text.h"
#include "library/library_model.h"
#include "library/library_queries.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace xol::cli {

namespace {

// Filled by CLI11 while the command line is parsed. `add` reads `parent` and `name`, and `rm`
// reads only `path`. Each subcommand gets its own instance, so the two never share values.
struct FolderOptions {
    std::string parent;
    std::string name;
    std::string path;
};

// Opens the library and resolves PARENT to a group or folder. It then checks nesting depth and the
// name, and refuses a duplicate sibling folder. The new record is saved and its xolId printed. Bad
// input gives UsageError; a failed save gives WorkFailed.
ExitCode RunFolderAdd(const FolderOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    auto& library = session.Library();
    const Located parent = Locate(session.Database(), library.Groups(), options.parent);
    if (!parent.node) return Fail(ExitCode::UsageError, parent.error);
    if (parent.node->kind() == NodeKind::Image)
        return Fail(ExitCode::UsageError, "'" + options.parent + "' is a template, not a group or folder");
    if (parent.node->kind() == NodeKind::Folder) {
        // The folder editor's rule: folders nest at most kMaxFolderDepth deep.
        const auto depth = FolderDepth(session.Database(), parent.node->xolId());
        // An empty depth means the parent chain never reached a group. Otherwise CheckFolderDepth
        // returns an empty string when one more level is allowed, or the reason it is not.
        const std::string why = depth ? CheckFolderDepth(*depth) : "its parents do not lead to a group";
        if (!why.empty()) return Fail(ExitCode::UsageError, "cannot add a folder in '" + options.parent + "': " + why);
    }
    const auto name = AcceptName(session, options.name, NameKind::Folder);
    if (!name) return ExitCode::UsageError;
    // Two folders of one name would share one output folder and make paths ambiguous.
    for (const auto& child : parent.node->children) {
        if (child.kind() == NodeKind::Folder && child.name() == *name)
            return Fail(ExitCode::UsageError, "'" + options.parent + "' already holds a folder '" + ToUtf8(*name) + "'");
    }
    xol::XolFolder folder;
    folder.name = *name;
    // Exactly one parent link is set. A folder directly under a group gets the group's xolId; a
    // nested folder gets only its parent folder's xolId.
    if (parent.node->kind() == NodeKind::Group) folder.groupId = parent.group.xolId;
    else folder.folderId = parent.node->xolId();
    // xolId and xolVersion come from two separate NewNodeId calls, so a new folder starts with two
    // different ids.
    folder.xolId = session.Random().NewNodeId();
    folder.xolVersion = session.Random().NewNodeId();
    (void)library.SelectGroup(parent.group.xolId);
    if (!library.AddXolFolder(folder)) return Fail(ExitCode::WorkFailed, "cannot save the folder (details in log.txt)");
    // Only the xolId is printed, on a line of its own, so a script can capture it directly.
    std::printf("%s\n", folder.xolId.c_str());
    return ExitCode::Success;
}

// Only a folder node can be removed here. A group path gets a hint to use `group rm`, and a
// template path gets the plain error.
ExitCode RunFolderRemove(const FolderOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    auto& library = session.Library();
    const Located target = Locate(session.Database(), library.Groups(), options.path);
    if (!target.node) return Fail(ExitCode::UsageError, target.error);
    if (target.node->kind() != NodeKind::Folder)
        return Fail(ExitCode::UsageError, "'" + options.path + "' is not a folder" +
                                              (target.node->kind() == NodeKind::Group ? " (remove a group with 'group rm')" : ""));
    (void)library.SelectGroup(target.group.xolId); // the group's count is refreshed after the delete
    if (!library.DeleteXolFolder(target.node->xolId()))
        return Fail(ExitCode::WorkFailed, "cannot remove the folder (details in log.txt)");
    return ExitCode::Success;
}

} // namespace

// The callbacks only store a closure in `table.selected`; nothing runs during parsing. Each
// closure copies its shared_ptr, which keeps the options alive after this function returns.
// `table` is captured by reference, so it must outlive the parse and the selected run.
void AddFolderCommands(CLI::App& app, CommandTable& table) {
    CLI::App* folder = app.add_subcommand("folder", "Create or remove a folder");
    folder->require_subcommand(1);

    auto add = std::make_shared<FolderOptions>();
    CLI::App* addCommand = folder->add_subcommand("add", "Create a folder in a group or in another folder; prints its xolId");
    addCommand->add_option("PARENT", add->parent, "GROUP or GROUP/FOLDER/...")->required();
    addCommand->add_option("NAME", add->name, "Folder name (1 to 25 characters)")->required();
    // CLI11 calls the outer lambda once `add` has parsed. The inner lambda runs later, when the
    // caller invokes `table.selected`.
    addCommand->callback([add, &table] { table.selected = [add, &table] { return RunFolderAdd(*add, table.session); }; });

    auto remove = std::make_shared<FolderOptions>();
    CLI::App* removeCommand = folder->add_subcommand("rm", "Remove a folder with everything in it");
    removeCommand->add_option("PATH", remove->path, "GROUP/FOLDER/...")->required();
    removeCommand->callback(
        [remove, &table] { table.selected = [remove, &table] { return RunFolderRemove(*remove, table.session); }; });
}

} // namespace xol::cli
