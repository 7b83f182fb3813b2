// The library's SQL behind a small C++ API: loads (group list, a group's tree, a template's
// folder chain), inserts, updates, deletes, the count refresh and the single-row reads of export.
// Every call takes its own use of the database (open/close) and binds every value.
// Safe from any thread; callers on the UI thread go through xol::LibraryModel instead.
#pragma once

#include "library/library_tree.h"
#include "library/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol {
class LibraryDatabase;

// How a record's options bytes reach the options column: compressed with the blob codec
// (editors), or already in stored form and written unchanged (import of an export file).
enum class OptionsForm : std::uint8_t { Plain, Stored };

// Case-insensitive name order (classic lower-case mapping, code unit by code unit, a prefix first).
[[nodiscard]] bool GroupNameLess(const XolGroup& a, const XolGroup& b);
void SortGroups(std::vector<XolGroup>& groups);

// All groups with their options bytes (decompressed; a column the codec cannot read comes as it
// is stored; a column beyond the options bound comes empty: library/options_column.h), sorted by name. Empty when the database is unusable.
[[nodiscard]] std::vector<XolGroup> LoadGroups(LibraryDatabase& db);
// The folders of a group at any depth, in the order of the recursive statement (row ids within a level).
[[nodiscard]] std::vector<XolFolder> LoadGroupFolders(LibraryDatabase& db, const std::string& groupXolId);
// Templates directly in the group or in one of the folders, by row id, with their options bytes
// (decompressed, as LoadGroups gives them).
[[nodiscard]] std::vector<XolImage> LoadGroupImages(LibraryDatabase& db, const std::string& groupXolId,
                                                    const std::vector<std::string>& folderXolIds);
// The whole tree of a group with its counters (both pure placement over the loads above).
[[nodiscard]] LibraryTreeNode LoadGroupTree(LibraryDatabase& db, const XolGroup& group, FormatCounters* counters = nullptr);
[[nodiscard]] LibraryTreeNode BuildTree(const XolGroup& group, const std::vector<XolFolder>& folders,
                                        const std::vector<XolImage>& images, FormatCounters* counters = nullptr);

// A template's names from the group's top folder down to the template's own name
// (the template first in the query, reversed); nullopt when the query fails, empty when no row.
[[nodiscard]] std::optional<std::vector<std::u16string>> FolderChain(LibraryDatabase& db, const std::string& imageXolId);

// How deep a folder sits (1: right in its group); nullopt when its parents do not lead to a group
// (a missing parent, a cycle of links) or the query fails.
[[nodiscard]] std::optional<std::size_t> FolderDepth(LibraryDatabase& db, const std::string& folderXolId);

// Whether another template (another xolId) in the same place (the same group top level or the
// same folder) has the same name and format, so both would write the same file; nullopt when
// the query fails.
[[nodiscard]] std::optional<bool> ImageNameTaken(LibraryDatabase& db, const XolImage& image);

// Writes. Inserts set the record's id from the new row. Statement failures write
// "MainControl : {message}" where the library operations do; all return false on failure.
[[nodiscard]] bool InsertGroup(LibraryDatabase& db, XolGroup& group, OptionsForm form = OptionsForm::Plain);
[[nodiscard]] bool UpdateGroup(LibraryDatabase& db, const XolGroup& group, OptionsForm form = OptionsForm::Plain);
[[nodiscard]] bool DeleteGroup(LibraryDatabase& db, std::string_view xolId);
[[nodiscard]] bool InsertFolder(LibraryDatabase& db, XolFolder& folder, OptionsForm form = OptionsForm::Plain);
[[nodiscard]] bool UpdateFolder(LibraryDatabase& db, const XolFolder& folder, OptionsForm form = OptionsForm::Plain);
[[nodiscard]] bool DeleteFolder(LibraryDatabase& db, std::string_view xolId);
[[nodiscard]] bool InsertImage(LibraryDatabase& db, XolImage& image, OptionsForm form = OptionsForm::Plain);
[[nodiscard]] bool UpdateImage(LibraryDatabase& db, const XolImage& image, OptionsForm form = OptionsForm::Plain);
[[nodiscard]] bool DeleteImage(LibraryDatabase& db, std::string_view xolId);
// Recomputes the group's childrensCount (fires the trigger and so UpdateGroupCount).
[[nodiscard]] bool RefreshGroupCount(LibraryDatabase& db, std::string_view groupXolId);

// A deep copy through an in-memory binary archive (options included).
[[nodiscard]] XolImage CopyThroughArchive(const XolImage& image);

// Export side: row ids and single rows with the options blob as stored (empty when it is beyond
// the options bound).
enum class Table : std::uint8_t { Groups, Folders, Images };
[[nodiscard]] std::string_view TableName(Table table);
[[nodiscard]] std::optional<XolGroup> ReadGroupRow(LibraryDatabase& db, std::int64_t id);
[[nodiscard]] std::optional<XolFolder> ReadFolderRow(LibraryDatabase& db, std::int64_t id);
[[nodiscard]] std::optional<XolImage> ReadImageRow(LibraryDatabase& db, std::int64_t id);
// Local (xolId, xolVersion) of a record, nullopt when no row has that xolId.
struct IdVersion {
    std::string xolId;
    std::string xolVersion;
    std::uint32_t id = 0;
};
[[nodiscard]] std::optional<IdVersion> FindByXolId(LibraryDatabase& db, Table table, const std::string& xolId);

} // namespace xol
