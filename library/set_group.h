// A set file and a library group are one thing in two forms. This file turns a set (a preset or
// a set file, library/icon_set.h) into the records of a new group and adds them through the
// library operations, and turns a loaded group tree back into a set.
#pragma once

#include "library/icon_set.h"
#include "library/library_tree.h"
#include "library/records.h"

#include <string>
#include <vector>

namespace xol {

class LibraryModel;
class RandomGenerator;

struct GroupRecords {
    XolGroup group;
    std::vector<XolFolder> folders; // parents before children, in the order the set first names them
    std::vector<XolImage> images;   // in the set's order
};

// The records of a new group named `groupName` (the set's own name when empty) with fresh
// identifiers: group options and template options as their option bytes, one folder per
// distinct folder path.
[[nodiscard]] GroupRecords RecordsFromSet(const IconSet& set, const std::u16string& groupName, RandomGenerator& random);

// Adds the group, its folders and its templates in that order. On a failure the group is
// removed again (with whatever was added below it) and false is returned.
[[nodiscard]] bool AddGroupRecords(LibraryModel& model, GroupRecords& records);

// The set of a loaded group tree: the group's name, description and options, and every
// template in the order it was added (row id) with its folder path. Options bytes that are not
// ours are left out; folders without templates have no place in a set.
[[nodiscard]] IconSet SetFromTree(const LibraryTreeNode& root);

} // namespace xol
