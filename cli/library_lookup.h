// Finding what a command names in the library: GROUP (a group's name or its xolId) and
// PATH (GROUP/FOLDER/.../NAME, a template also as NAME.ext). Refusals say why, for the
// one-line error of the command.
#pragma once

#include "library/library_tree.h"
#include "library/records.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol {
class LibraryDatabase;
}

namespace xol::cli {

// "a/b//c/" → {"a", "b", "c"}.
[[nodiscard]] std::vector<std::string> SplitPath(std::string_view path);

struct GroupLookup {
    std::optional<XolGroup> group;
    std::string error;
};
// The group whose xolId is `text`, else the one group named `text`.
[[nodiscard]] GroupLookup FindGroup(const std::vector<XolGroup>& groups, std::string_view text);

// A node of a group's tree, found by path; the tree is owned here so the pointers stay valid.
struct Located {
    XolGroup group;
    std::unique_ptr<LibraryTreeNode> tree; // the group's whole tree
    const LibraryTreeNode* node = nullptr;   // the node the path names (the root for GROUP alone)
    std::string error;                       // set when anything was not found
};
[[nodiscard]] Located Locate(LibraryDatabase& db, const std::vector<XolGroup>& groups, std::string_view path);

// A node below a located group: `path` is GROUP/FOLDER/.../NAME of that group, or the same
// relative to it (FOLDER/.../NAME). Null with `error` set when the group holds no such node.
[[nodiscard]] const LibraryTreeNode* LocateInGroup(const Located& group, const std::vector<XolGroup>& groups,
                                                   std::string_view path, std::string& error);

// The node's text for messages: "Web/Windows/icon".
[[nodiscard]] std::string DescribePath(const std::vector<std::string>& parts);

} // namespace xol::cli
