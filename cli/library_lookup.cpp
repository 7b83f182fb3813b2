/*
 * Resolves what a command names to a library group or a node of its tree. SplitPath cuts a path
 * into non-empty parts, and FindGroup matches the first part against group xolIds before names.
 * Locate then loads that group's whole tree and walks the remaining parts with FindBelow, which
 * takes one child per part through FindChild. LocateInGroup reuses a tree Locate already loaded
 * and accepts a path given either with the group first or relative to the group. Each failure is
 * returned as one message instead of a group or node.
 */
#include "cli/library_lookup.h"

#include "core/text.h"
#include "library/library_queries.h"

namespace xol::cli {

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // start <= size lets the part after the last slash be read; empty parts from leading, doubled
    // or trailing slashes are dropped, and an empty path gives no parts.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string DescribePath(const std::vector<std::string>& parts) {
    std::string text;
    // The inverse of SplitPath for messages; no parts give an empty string.
    for (const auto& part : parts) text += (text.empty() ? "" : "/") + part;
    return text;
}

GroupLookup FindGroup(const std::vector<xol::XolGroup>& groups, std::string_view text) {
    GroupLookup lookup;
    for (const auto& group : groups) {
        // An xolId match wins at once, before any name is compared.
        if (group.xolId == text) {
            lookup.group = group;
            return lookup;
        }
    }
    const std::u16string name = FromUtf8(text);
    std::size_t matches = 0;
    for (const auto& group : groups) {
        if (group.name != name) continue;
        // The first group with the name is kept while the rest are only counted.
        if (matches++ == 0) lookup.group = group;
    }
    if (matches == 0) lookup.error = "unknown group " + QuotedValue(text) + " (see 'xolDudi-cli groups')";
    if (matches > 1) {
        // With several matches no group is returned, so callers see only the error asking for an
        // xolId.
        lookup.group.reset();
        lookup.error = std::to_string(matches) + " groups are named " + QuotedValue(text) +
                       ": name one by its xolId (see 'xolDudi-cli groups')";
    }
    return lookup;
}

namespace {

// The child of `parent` named `part`: a folder or template by name or xolId, a template also
// as "name.ext". Null with `error` set when none or several match.
const LibraryTreeNode* FindChild(const LibraryTreeNode& parent, const std::string& part, const std::string& where,
                                 std::string& error) {
    const std::u16string name = FromUtf8(part);
    std::vector<const LibraryTreeNode*> byName, byFileName;
    for (const auto& child : parent.children) {
        // An xolId match returns at once, even if an earlier child already matched by name.
        if (child.xolId() == part) return &child;
        if (child.name() == name) byName.push_back(&child);
        if (child.kind() == NodeKind::Image) {
            const auto& image = std::get<xol::XolImage>(child.record);
            const std::string extension(FormatName(image.imageFormat));
            // "icon.png" matches a template named "icon" whose format name is "png"; a format with
            // no name never matches this way.
            if (!extension.empty() && child.name() + u"." + FromUtf8(extension) == name) byFileName.push_back(&child);
        }
    }
    // Plain name matches come first; "name.ext" matches count only when no child has the plain
    // name.
    const auto& found = byName.empty() ? byFileName : byName;
    if (found.size() == 1) return found.front();
    if (found.empty()) error = "no folder or template " + QuotedValue(part) + " in " + QuotedValue(where);
    else error = QuotedValue(part) + " names " + std::to_string(found.size()) + " entries in " + QuotedValue(where) +
                 ": add the extension (NAME.png) or use the xolId";
    return nullptr;
}

// The node `parts` name below `root`, whose own path for messages is `rootPath`.
const LibraryTreeNode* FindBelow(const LibraryTreeNode& root, const std::vector<std::string>& rootPath,
                                 const std::vector<std::string>& parts, std::string& error) {
    // `walked` is the path shown in messages, starting at the root's own path.
    std::vector<std::string> walked = rootPath;
    const LibraryTreeNode* node = &root;
    for (const auto& part : parts) {
        // A template has no children, so a further part after it is refused with the template's
        // path.
        if (node->kind() == NodeKind::Image) {
            error = "'" + DescribePath(walked) + "' is a template, not a folder";
            return nullptr;
        }
        node = FindChild(*node, part, DescribePath(walked), error);
        if (!node) return nullptr;
        walked.push_back(part);
    }
    return node;
}

} // namespace

const LibraryTreeNode* LocateInGroup(const Located& group, const std::vector<xol::XolGroup>& groups, std::string_view path,
                                     std::string& error) {
    const auto parts = SplitPath(path);
    const std::vector<std::string> groupPath{ToUtf8(group.group.name)};
    // A missing tree is reported like an empty path.
    if (parts.empty() || !group.tree) {
        error = "empty path";
        return nullptr;
    }
    // GROUP/...: the whole path, as every command takes it.
    const GroupLookup named = FindGroup(groups, parts.front());
    // When the first part names this very group, the rest is tried below the root; a lone group
    // name gives the root itself.
    if (named.group && named.group->xolId == group.group.xolId) {
        if (const auto* node = FindBelow(*group.tree, groupPath, {parts.begin() + 1, parts.end()}, error)) return node;
    }
    // FOLDER/.../NAME inside the group.
    std::string relativeError;
    // The relative attempt keeps its own error so it does not overwrite the group-first one.
    if (const auto* node = FindBelow(*group.tree, groupPath, parts, relativeError)) return node;
    // When the first part named this group, the group-first error is kept, since that reading of
    // the path was the likelier one.
    if (!named.group || named.group->xolId != group.group.xolId) error = relativeError;
    return nullptr;
}

Located Locate(xol::LibraryDatabase& db, const std::vector<xol::XolGroup>& groups, std::string_view path) {
    Located located;
    const auto parts = SplitPath(path);
    if (parts.empty()) {
        located.error = "empty path";
        return located;
    }
    const GroupLookup lookup = FindGroup(groups, parts.front());
    if (!lookup.group) {
        located.error = lookup.error;
        return located;
    }
    located.group = *lookup.group;
    // The tree is held by `located`, so `node` stays valid when the result is moved out.
    located.tree = std::make_unique<LibraryTreeNode>(LoadGroupTree(db, located.group));
    // Message paths start with the first part as typed, the group's name or its xolId.
    located.node = FindBelow(*located.tree, {parts.front()}, {parts.begin() + 1, parts.end()}, located.error);
    return located;
}

} // namespace xol::cli
