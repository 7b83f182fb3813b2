#include "cli/library_lookup.h"

#include "core/text.h"
#include "library/library_queries.h"

namespace xol::cli {

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string DescribePath(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : "/") + part;
    return text;
}

GroupLookup FindGroup(const std::vector<xol::XolGroup>& groups, std::string_view text) {
    GroupLookup lookup;
    for (const auto& group : groups) {
        if (group.xolId == text) {
            lookup.group = group;
            return lookup;
        }
    }
    const std::u16string name = FromUtf8(text);
    std::size_t matches = 0;
    for (const auto& group : groups) {
        if (group.name != name) continue;
        if (matches++ == 0) lookup.group = group;
    }
    if (matches == 0) lookup.error = "unknown group '" + std::string(text) + "' (see 'xolDudi-cli groups')";
    if (matches > 1) {
        lookup.group.reset();
        lookup.error = std::to_string(matches) + " groups are named '" + std::string(text) +
                       "': name one by its xolId (see 'xolDudi-cli groups')";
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
        if (child.xolId() == part) return &child;
        if (child.name() == name) byName.push_back(&child);
        if (child.kind() == NodeKind::Image) {
            const auto& image = std::get<xol::XolImage>(child.record);
            const std::string extension(FormatName(image.imageFormat));
            if (!extension.empty() && child.name() + u"." + FromUtf8(extension) == name) byFileName.push_back(&child);
        }
    }
    const auto& found = byName.empty() ? byFileName : byName;
    if (found.size() == 1) return found.front();
    if (found.empty()) error = "no folder or template '" + part + "' in '" + where + "'";
    else error = "'" + part + "' names " + std::to_string(found.size()) + " entries in '" + where +
                 "': add the extension (NAME.png) or use the xolId";
    return nullptr;
}

} // namespace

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
    located.tree = std::make_unique<LibraryTreeNode>(LoadGroupTree(db, located.group));
    const LibraryTreeNode* node = located.tree.get();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (node->kind() == NodeKind::Image) {
            located.error = "'" + DescribePath({parts.begin(), parts.begin() + static_cast<long>(i)}) + "' is a template, not a folder";
            return located;
        }
        node = FindChild(*node, parts[i], DescribePath({parts.begin(), parts.begin() + static_cast<long>(i)}), located.error);
        if (!node) return located;
    }
    located.node = node;
    return located;
}

} // namespace xol::cli
