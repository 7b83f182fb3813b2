// The queries of export: which rows an export of the whole library or of some groups takes.
#pragma once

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

} // namespace xol
