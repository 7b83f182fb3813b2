// What an import does with each record of an export file, decided before anything is written
// and without the database: the records of the file against an index of what the library holds.
// A record is refused with a named reason (invalid values, an id that is not UTF-8, options or an
// icon beyond their bounds, two parents, a parent that will not exist, a cycle of folders, folders
// nested deeper than kMaxFolderDepth), left alone (the library holds that very version), inserted
// or updated; a name that had to change is counted. Ids a file lists twice stop the import.
#pragma once

#include "library/library_import.h"
#include "library/records.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace xol {

// One record of the library as the import sees it.
struct LocalRecord {
    std::uint32_t id = 0; // row id
    std::string xolVersion;
    std::string groupId, folderId; // folders and templates
};

// What the library holds, by xolId.
struct LibraryIndex {
    std::unordered_map<std::string, LocalRecord> groups, folders, images;
};

// The records of the file, decoded: only the kinds this release knows.
struct FileRecords {
    std::vector<XolGroup> groups;
    std::vector<XolFolder> folders;
    std::vector<XolImage> images;
};

struct PlannedWrite {
    std::variant<XolGroup, XolFolder, XolImage> record;
    bool update = false;
    std::uint32_t localId = 0; // the row an update overwrites
};

// The xolIds the file lists more than once within one kind of record, in file order.
[[nodiscard]] std::vector<std::string> DuplicateIds(const FileRecords& records);

// The writes, groups first, then folders parents first, then templates; refusals, renames and
// unchanged records are counted in `report` (names are cleaned in `records`).
[[nodiscard]] std::vector<PlannedWrite> PlanImport(FileRecords& records, const LibraryIndex& library, ImportReport& report);

} // namespace xol
