// The queries of export and import: which rows an export of the whole library or of some groups
// takes, and what the library holds as an import sees it.
#pragma once

#include "library/import_plan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xol {

class LibraryDatabase;

struct CollectedRows {
    std::vector<std::int64_t> groups, folders, images; // row ids
    [[nodiscard]] std::size_t size() const { return groups.size() + folders.size() + images.size(); }
};

// Every row of the library. False on an SQL error.
[[nodiscard]] bool CollectAll(LibraryDatabase& db, CollectedRows& out);
// The groups named by xolId with all their folders (outer levels first) and templates. A
// folder met twice (a cycle of links) is taken once. False on an SQL error.
[[nodiscard]] bool CollectGroups(LibraryDatabase& db, const std::vector<std::string>& groupIds, CollectedRows& out);

// Every group, folder and template of the library by xolId: row id, version and parent links.
// False on an SQL error.
[[nodiscard]] bool LoadLibraryIndex(LibraryDatabase& db, LibraryIndex& out);

} // namespace xol
