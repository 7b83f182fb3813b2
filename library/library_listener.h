// What the main view does with library results, as an interface: the desktop program's main
// view implements it, tests record it. Every method has an empty default and is called on the
// thread that runs the library operation (the UI thread in the program).
#pragma once

#include "core/user_message.h"
#include "library/library_tree.h"
#include "library/records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

class LibraryListener {
public:
    virtual ~LibraryListener() = default;
    // The group list was replaced or re-sorted: rebuild the list from `groups`.
    virtual void GroupsChanged(const std::vector<XolGroup>& /*groups*/) {}
    virtual void GroupRemoved(const std::string& /*xolId*/) {}
    // UpdateGroupCount from the database trigger: the group with this row id now counts `count`.
    virtual void GroupCountChanged(std::uint32_t /*groupRowId*/, std::uint32_t /*count*/) {}
    // A group's tree was (re)loaded; `root` is the group node.
    virtual void TreeLoaded(const LibraryTreeNode& /*root*/) {}
    // A node was added under the node `parentXolId` of the shown tree (appended to its children).
    virtual void NodeAdded(const std::string& /*parentXolId*/, const LibraryTreeNode& /*node*/) {}
    virtual void NodeUpdated(const LibraryTreeNode& /*node*/) {}
    virtual void NodeRemoved(const std::string& /*xolId*/) {}
    // One counter changed: `formatName` is "bmp" ... "webp" or "all".
    virtual void FormatCountChanged(std::string_view /*formatName*/, std::uint16_t /*count*/) {}
    // An operation was refused as unexpected (its call-site code is logged): show the error.
    virtual void OperationFailed(const UserMessage& /*message*/) {}
};

} // namespace xol
