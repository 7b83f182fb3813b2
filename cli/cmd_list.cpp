// groups and tree: the library as text (one line per record) or as JSON.
#include "cli/cli_session.h"
#include "cli/terminal_text.h"
#include "generation/output_path.h"
#include "cli/commands.h"
#include "cli/library_lookup.h"
#include "cli/option_flags.h"
#include "core/text.h"
#include "library/group_options.h"
#include "library/library_model.h"
#include "library/library_queries.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

namespace xol::cli {

namespace {

using Json = nlohmann::ordered_json;

// `group` is used only by `tree`; `groups` ignores it.
struct ListOptions {
    std::string group;
    bool json = false;
};

// Writes the text as it is, with no newline added; callers supply their own.
void Print(const std::string& text) { std::fputs(text.c_str(), stdout); }

// JSON text of stored data: bytes that are not UTF-8 (a record written by another program, or
// imported before imports refused such ids) show as U+FFFD instead of stopping the listing.
std::string JsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Keys come out in the order written here, because ordered_json keeps insertion order. "templates"
// is childrensCount and "hasIcon" is hasDudi. "foreignOptions" appears only when the stored
// options are flagged foreign; otherwise the key is absent.
Json GroupJson(const xol::XolGroup& group) {
    Json json = {{"name", ToUtf8(group.name)},         {"xolId", group.xolId},
                 {"xolVersion", group.xolVersion},      {"description", ToUtf8(group.description)},
                 {"templates", group.childrensCount},   {"hasIcon", group.hasDudi}};
    const auto stored = ReadGroupOptions(group.options);
    json["options"] = GroupOptionsJson(stored.values);
    if (stored.foreign) json["foreignOptions"] = true;
    return json;
}

// Recursive. A group node is GroupJson plus "kind". Groups and folders always get a "children"
// array, which is empty when they have nothing under them. Templates get no "children" key.
Json NodeJson(const LibraryTreeNode& node) {
    Json json;
    switch (node.kind()) {
    case NodeKind::Group: json = GroupJson(std::get<xol::XolGroup>(node.record)); json["kind"] = "group"; break;
    case NodeKind::Folder: json = {{"kind", "folder"}, {"name", ToUtf8(node.name())}, {"xolId", node.xolId()}}; break;
    case NodeKind::Image: {
        const auto& image = std::get<xol::XolImage>(node.record);
        json = {{"kind", "template"},
                {"name", ToUtf8(image.name)},
                {"xolId", image.xolId},
                {"format", std::string(FormatName(image.imageFormat))},
                {"width", image.width()},
                {"height", image.height()},
                {"fit", image.resizeMode ? "resize" : "none"},
                {"mode", image.outSideMode ? "pad" : "crop"}};
        const auto stored = ReadOptions(image.options);
        json["options"] = OptionsJson(stored.values);
        if (stored.foreign) json["foreignOptions"] = true;
        break;
    }
    }
    if (node.kind() != NodeKind::Image) {
        Json children = Json::array();
        for (const auto& child : node.children) children.push_back(NodeJson(child));
        json["children"] = std::move(children);
    }
    return json;
}

void PrintNode(const LibraryTreeNode& node, int depth) {
    // Two spaces per level: depth 1 indents 2, depth 3 indents 6.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (node.kind() == NodeKind::Folder) {
        Print(indent + TerminalText(ToUtf8(node.name())) + "/\n");
    } else if (node.kind() == NodeKind::Image) {
        const auto& image = std::get<xol::XolImage>(node.record);
        // the file the template writes ("favicon.ico" keeps its extension)
        const std::string file = TerminalText(ToUtf8(OutputFileName(image.name, static_cast<std::uint8_t>(image.imageFormat))));
        char line[160];
        // The file name column is 40 minus the indent, with a minimum of 1. At depth 1 that is 2 +
        // 38, so the sizes start at column 40; at depth 25, max(1, -10) gives 1. "none  " is
        // padded to the width of "resize", and the line is cut at 160 bytes.
        std::snprintf(line, sizeof line, "%-*s %5ux%-5u %s %s\n", std::max(1, 40 - depth * 2), file.c_str(),
                      unsigned{image.width()}, unsigned{image.height()}, image.resizeMode ? "resize" : "none  ",
                      image.outSideMode ? "pad" : "crop");
        Print(indent + line);
    }
    // Recurses into every node's children. Groups print nothing themselves; only folders and
    // templates print a line.
    for (const auto& child : node.children) PrintNode(child, depth + 1);
}

ExitCode RunGroups(const ListOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    const auto& groups = session.Library().Groups();
    if (options.json) {
        Json list = Json::array();
        for (const auto& group : groups) list.push_back(GroupJson(group));
        Print(JsonText(list) + "\n");
        return ExitCode::Success;
    }
    // The name is padded to 25 columns and the count to 5, followed by the xolId. Names pass
    // through TerminalText; xolIds are printed as stored.
    for (const auto& group : groups) {
        char line[256];
        std::snprintf(line, sizeof line, "%-25s %5u  %s\n", TerminalText(ToUtf8(group.name)).c_str(), unsigned{group.childrensCount},
                      group.xolId.c_str());
        Print(line);
    }
    return ExitCode::Success;
}

ExitCode RunTree(const ListOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    const GroupLookup lookup = FindGroup(session.Library().Groups(), options.group);
    if (!lookup.group) return Fail(ExitCode::UsageError, lookup.error);
    // The tree is loaded from the database for the one group found by name or xolId.
    const LibraryTreeNode tree = LoadGroupTree(session.Database(), *lookup.group);
    if (options.json) {
        Print(JsonText(NodeJson(tree)) + "\n");
        return ExitCode::Success;
    }
    // The group is shown once as a heading with its template count. Its children start at depth 1,
    // so the first level is indented by two spaces.
    Print(ToUtf8(lookup.group->name) + " (" + std::to_string(lookup.group->childrensCount) + ")\n");
    for (const auto& child : tree.children) PrintNode(child, 1);
    return ExitCode::Success;
}

} // namespace

// Same pattern as the other commands: parsing only stores the run in `table.selected`, and each
// option object lives on through its shared_ptr.
void AddListCommands(CLI::App& app, CommandTable& table) {
    auto groups = std::make_shared<ListOptions>();
    CLI::App* list = app.add_subcommand("groups", "List the groups of the library: name, template count, xolId");
    list->add_flag("--json", groups->json, "Print JSON");
    list->callback([groups, &table] { table.selected = [groups, &table] { return RunGroups(*groups, table.session); }; });

    auto tree = std::make_shared<ListOptions>();
    CLI::App* show = app.add_subcommand("tree", "Show a group's folders and templates");
    show->add_option("GROUP", tree->group, "Group name or xolId")->required();
    show->add_flag("--json", tree->json, "Print JSON");
    show->callback([tree, &table] { table.selected = [tree, &table] { return RunTree(*tree, table.session); }; });
}

} // namespace xol::cli
