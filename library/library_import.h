// Merging an export file into a library, on the calling thread. Records are matched by xolId:
// unknown ones are inserted, those of another version updated, identical ones left alone.
// Every record is checked first (library/import_plan.h: valid values and ids, options within
// their bound, one parent that will exist, folders that lead to a group without a cycle and
// within the depth limit, a name that can be a file name: names go through the editors' cleaning
// and length rules); a record that cannot be kept is refused with a named reason, a name that
// had to change is counted. A file that lists one record twice is refused as a whole, naming the
// ids. The writes then run in one transaction: the import applies completely or not at all.
#pragma once

#include "core/user_message.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace xol {

class LibraryDatabase;

enum class ImportResult : std::uint8_t { Imported, NothingFound, Identical, Failed };

enum class RecordKind : std::uint8_t { Group = 0, Folder = 1, Template = 2 };

struct ImportCounts {
    std::uint32_t inserted = 0;
    std::uint32_t updated = 0;
    std::uint32_t unchanged = 0;
    std::uint32_t refused = 0;
    std::uint32_t renamed = 0;
};

struct ImportReport {
    ImportResult result = ImportResult::Failed;
    std::array<ImportCounts, 3> counts{}; // by RecordKind
    // Why records were refused or renamed ("template with an unknown format" → 2), for the
    // summary of both front ends.
    std::map<std::string, std::uint32_t> reasons;
    // What the user is told, in order (the desktop shows each as a toast).
    std::vector<UserMessage> messages;
    // The groups the import inserted or changed (their counts were refreshed).
    std::vector<std::string> touchedGroups;
    // The xolIds the file lists twice (the import then stops before anything is written).
    std::vector<std::string> duplicateIds;

    [[nodiscard]] std::uint32_t Total(std::uint32_t ImportCounts::*field) const {
        std::uint32_t sum = 0;
        for (const auto& kind : counts) sum += kind.*field;
        return sum;
    }
};

// The file at `path` into `db`. Never throws.
[[nodiscard]] ImportReport ImportExportFile(LibraryDatabase& db, const std::u16string& path);

} // namespace xol
