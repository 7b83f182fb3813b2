/*
 * Gathers the row ids an export takes, and the local index an import compares against, using
 * statements on the database's sqlite connection. CollectAll takes every row. CollectGroups
 * follows the chosen groups' xolIds to their folders level by level, then to the templates linked
 * to a group or to any folder found. LoadLibraryIndex keys groups, folders and templates by xolId.
 * Each function returns false at the first query that fails.
 */
#include "library/exchange_queries.h"

#include "library/library_database.h"
#include "library/sql_statement.h"

#include <set>
#include <string_view>
#include <utility>

namespace xol {

bool CollectAll(LibraryDatabase& db, CollectedRows& out) {
    const auto ids = [&](std::string_view sql, std::vector<std::int64_t>& into) {
        Statement s(db.connection(), sql);
        if (!s.ok()) return false;
        // Stepping stops at the first code that is not a row, and only SQLITE_DONE counts as
        // success. An error midway returns false with the ids read so far left in out.
        int rc = SQLITE_ROW;
        while ((rc = s.Step()) == SQLITE_ROW) into.push_back(sqlite3_column_int64(s.get(), 0));
        return rc == SQLITE_DONE;
    };
    return ids("SELECT id FROM groups;", out.groups) && ids("SELECT id FROM folders;", out.folders) &&
           ids("SELECT id FROM images;", out.images);
}

bool CollectGroups(LibraryDatabase& db, const std::vector<std::string>& groupIds, CollectedRows& out) {
    // Sets drop repeated row ids and hand them back sorted by id.
    std::set<std::int64_t> groups, folders, images;
    std::vector<std::string> found; // group and folder xolIds met so far
    // One set holds both group and folder xolIds, so a folder is followed only once even when a
    // cycle links back to it.
    std::set<std::string> seen;
    const bool ok = SelectIn(db.connection(), "SELECT id, xolId FROM groups WHERE xolId IN ", " ORDER BY id;", groupIds,
                             [&](sqlite3_stmt* s) {
                                 groups.insert(sqlite3_column_int64(s, 0));
                                 if (auto id = ColumnText(s, 1); seen.insert(id).second) found.push_back(std::move(id));
                             });
    if (!ok) return false;
    // Copied before any folder joins found, so the groupId queries match group xolIds only.
    const std::vector<std::string> groupXolIds = found;
    // Folders level by level, the outer ones first; a folder met again (a cycle) is not followed twice.
    std::vector<std::string> level;
    const auto addFolder = [&](sqlite3_stmt* s) {
        folders.insert(sqlite3_column_int64(s, 0));
        if (auto id = ColumnText(s, 1); seen.insert(id).second) {
            level.push_back(id);
            found.push_back(std::move(id));
        }
    };
    if (!SelectIn(db.connection(), "SELECT id, xolId FROM folders WHERE groupId IN ", " ORDER BY id;", groupXolIds, addFolder))
        return false;
    while (!level.empty()) {
        // std::exchange empties level before the query refills it with the next level's unseen
        // folders. For example, group G holds folder A, which holds B: the first query finds A,
        // the loop then finds B, and a pass over B finds nothing, which ends the loop.
        const std::vector<std::string> parents = std::exchange(level, {});
        if (!SelectIn(db.connection(), "SELECT id, xolId FROM folders WHERE folderId IN ", " ORDER BY id;", parents, addFolder))
            return false;
    }
    const auto addImage = [&](sqlite3_stmt* s) { images.insert(sqlite3_column_int64(s, 0)); };
    if (!SelectIn(db.connection(), "SELECT id FROM images WHERE groupId IN ", ";", groupXolIds, addImage)) return false;
    // found still begins with the group xolIds, and they are queried as folderIds too.
    if (!SelectIn(db.connection(), "SELECT id FROM images WHERE folderId IN ", ";", found, addImage)) return false;
    out.groups.assign(groups.begin(), groups.end());
    out.folders.assign(folders.begin(), folders.end());
    out.images.assign(images.begin(), images.end());
    return true;
}

bool LoadLibraryIndex(LibraryDatabase& db, LibraryIndex& out) {
    const auto load = [&](std::string_view sql, std::unordered_map<std::string, LocalRecord>& into, bool links) {
        Statement s(db.connection(), sql);
        if (!s.ok()) return false;
        int rc = SQLITE_ROW;
        while ((rc = s.Step()) == SQLITE_ROW) {
            LocalRecord record;
            // Row ids are narrowed to 32 bits.
            record.id = static_cast<std::uint32_t>(sqlite3_column_int64(s.get(), 0));
            record.xolVersion = ColumnText(s.get(), 2);
            if (links) {
                record.groupId = ColumnText(s.get(), 3);
                record.folderId = ColumnText(s.get(), 4);
            }
            // insert_or_assign keeps the last row read when a xolId repeats.
            into.insert_or_assign(ColumnText(s.get(), 1), std::move(record));
        }
        return rc == SQLITE_DONE;
    };
    return load("SELECT id, xolId, xolVersion FROM groups;", out.groups, false) &&
           load("SELECT id, xolId, xolVersion, groupId, folderId FROM folders;", out.folders, true) &&
           load("SELECT id, xolId, xolVersion, groupId, folderId FROM images;", out.images, true);
}

} // namespace xol
