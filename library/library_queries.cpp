/*
 * Turns the library operations into SQL on the library database. Each function takes its own
 * database use, prepares a Statement, binds every value by position, steps it and maps rows into
 * records. A group's tree is loaded in two steps: a recursive query for its folders, then its
 * templates in batches of folder ids. BuildTree then places both under the group and counts
 * formats. Writes share the Bind helpers and RunWrite, and each insert copies the new row id back
 * into the record.
 */
#include "library/library_queries.h"

#include "core/logger.h"
#include "core/text.h"
#include "library/codec.h"
#include "library/library_database.h"
#include "library/options_column.h"
#include "library/records_serialize.h"
#include "library/sql_statement.h"

#include <algorithm>
#include <locale>
#include <map>
#include <set>
#include <sstream>

namespace xol {
namespace {

// SQLCipher's engine allows 999 parameters per statement.

constexpr std::string_view kLoadGroups =
    "SELECT id, name, xolId, xolVersion, hasDudi, description, childrensCount, icon, options FROM groups;";
// The folder tree of a group, ordered by level and row id so trees are stable. The walk stops
// after 256 levels: no folder can be made that deep (kMaxFolderDepth, library/editor_rules.h), so
// the bound only ends a cycle of folder links that a crafted import could make before imports
// refused them; BuildTree places each folder once. The count refresh below walks the same levels,
// so a group counts exactly the templates its tree shows.
constexpr std::string_view kLoadFolders =
    "WITH RECURSIVE tmpT AS ( SELECT folders.*, 0 AS level, (SELECT COUNT(*) FROM folders AS childrens WHERE "
    "childrens.folderId = folders.xolId) AS childrensSize FROM folders WHERE groupId = ? UNION ALL SELECT folders.*, "
    "tmpT.level + 1, (SELECT COUNT(*) FROM folders AS childrens WHERE childrens.folderId = folders.xolId) AS "
    "childrensSize FROM folders JOIN tmpT ON folders.folderId = tmpT.xolId WHERE tmpT.level < 256 ) SELECT * FROM "
    "tmpT ORDER BY level, id;";
// UNION (not UNION ALL) here and in the count refresh: a cycle of folder links ends instead of looping.
constexpr std::string_view kFolderChain =
    "WITH RECURSIVE tmpT AS ( SELECT xolId, name, folderId FROM images WHERE xolId = ? UNION SELECT f.xolId, "
    "f.name, f.folderId FROM folders f, tmpT WHERE tmpT.folderId = f.xolId) SELECT * FROM tmpT;";
// Placeholders 1 to 8 follow BindGroup's positions; the update below adds the row id as 9.
constexpr std::string_view kInsertGroup =
    "INSERT INTO groups (name, xolId, xolVersion, hasDudi, description, childrensCount, icon, options) VALUES (?, ?, "
    "?, ?, ?, ?, ?, ?);";
constexpr std::string_view kUpdateGroup =
    "UPDATE groups SET name = ?, xolId = ?, xolVersion = ?, hasDudi = ?, description = ?, childrensCount = ?, icon = "
    "?, options = ? WHERE id = ?;";
constexpr std::string_view kDeleteGroup = "DELETE FROM groups WHERE xolId = ?;";
// Placeholders 1 to 6 follow BindFolder; the update binds the row id as 7.
constexpr std::string_view kInsertFolder =
    "INSERT INTO folders ( name, xolId, xolVersion, groupId, folderId, options ) VALUES ( ?, ?, ?, ?, ?, ? );";
constexpr std::string_view kUpdateFolder =
    "UPDATE folders SET name = ?, xolId = ?, xolVersion = ?, groupId = ?, folderId = ?, options = ? WHERE id = ?;";
constexpr std::string_view kDeleteFolder = "DELETE FROM folders WHERE xolId = ?;";
// Placeholders 1 to 13 follow BindImage; the update binds the row id as 14.
constexpr std::string_view kInsertImage =
    "INSERT INTO images ( name, xolId, xolVersion, groupId, folderId, fullPath, isFullPath, width, height, "
    "imageFormat, resizeMode, outSideMode, options ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? );";
constexpr std::string_view kUpdateImage =
    "UPDATE images SET name = ?, xolId = ?, xolVersion = ?, groupId = ?, folderId = ?, fullPath = ?, isFullPath = ?, "
    "width = ?, height = ?, imageFormat = ?, resizeMode = ?, outSideMode = ?, options = ? WHERE id = ?;";
constexpr std::string_view kDeleteImage = "DELETE FROM images WHERE xolId = ?;";
// The one named parameter stands for all three uses of :groupId, so a single bind sets them all. A
// template is one row, so it is counted once even when it matches both the group test and the
// folder test.
constexpr std::string_view kRefreshCount =
    "WITH RECURSIVE tmpT AS ( SELECT id, xolId, 0 AS level FROM folders WHERE groupId = :groupId UNION SELECT f.id, "
    "f.xolId, tmpT.level + 1 FROM folders AS f JOIN tmpT ON f.folderId = tmpT.xolId WHERE tmpT.level < 256 ), "
    "image_count AS ( SELECT COUNT(*) AS total FROM images WHERE groupId = :groupId OR folderId IN (SELECT xolId FROM "
    "tmpT) ) UPDATE groups SET childrensCount = (SELECT total FROM image_count) WHERE xolId = :groupId;";
// A folder and its parents up to the group, the deepest last; the bound ends a cycle of links.
constexpr std::string_view kFolderDepth =
    "WITH RECURSIVE up AS ( SELECT xolId, groupId, folderId, 1 AS depth FROM folders WHERE xolId = ? UNION ALL SELECT "
    "f.xolId, f.groupId, f.folderId, up.depth + 1 FROM folders AS f JOIN up ON f.xolId = up.folderId WHERE up.depth < "
    "257 ) SELECT depth, IFNULL(groupId, ''), IFNULL(folderId, '') FROM up ORDER BY depth DESC LIMIT 1;";

// The prefix is the "MainControl : " form named in the header, followed by the statement's own
// error text.
void LogFailure(const Statement& statement) { WriteLog(LogLevel::Error, "MainControl : " + statement.Error()); }

// The options column: compressed from plain bytes, or the stored form unchanged.
std::optional<std::string> OptionsColumn(const std::string& options, OptionsForm form) {
    // Stored bytes pass through unchanged. Plain bytes are compressed, and a failed compression
    // gives nullopt, which every Bind helper turns into false before it binds anything.
    if (form == OptionsForm::Stored) return options;
    auto blob = compress(options);
    if (!blob.ok()) return std::nullopt;
    return std::move(blob.bytes);
}

// Positions 1 to 3 are the same in all three tables' insert and update statements. The name is
// converted from UTF-16 code units to UTF-8 text.
bool BindBase(Statement& s, const xol::XolBase& node) {
    s.BindText(1, ToUtf8(node.name));
    s.BindText(2, node.xolId);
    s.BindText(3, node.xolVersion);
    return true;
}

bool BindGroup(Statement& s, const xol::XolGroup& group, OptionsForm form) {
    const auto icon = EncodeIcon(group.icon);
    const auto options = OptionsColumn(group.options, form);
    // Both encodings finish before the first bind, so a failure leaves the statement unbound and
    // the caller returns without stepping it.
    if (!icon || !options) return false;
    BindBase(s, group);
    s.BindInt(4, group.hasDudi ? 1 : 0);
    s.BindText(5, ToUtf8(group.description)); // written even when empty
    s.BindInt(6, group.childrensCount);
    s.BindBlob(7, *icon);
    s.BindBlob(8, *options);
    return true;
}

bool BindFolder(Statement& s, const xol::XolFolder& folder, OptionsForm form) {
    const auto options = OptionsColumn(folder.options, form);
    if (!options) return false;
    BindBase(s, folder);
    s.BindTextOrNull(4, folder.groupId);
    s.BindTextOrNull(5, folder.folderId);
    s.BindBlob(6, *options);
    return true;
}

bool BindImage(Statement& s, const xol::XolImage& image, OptionsForm form) {
    const auto options = OptionsColumn(image.options, form);
    if (!options) return false;
    BindBase(s, image);
    s.BindTextOrNull(4, image.groupId);
    s.BindTextOrNull(5, image.folderId);
    s.BindTextOrNull(6, ToUtf8(image.fullPath));
    s.BindInt(7, image.isFullPath ? 1 : 0);
    // size[0] fills the width column and size[1] fills height, in the column order of
    // kInsertImage.
    s.BindInt(8, image.size[0]);
    s.BindInt(9, image.size[1]);
    // The format is stored as its small integer; BuildTree reads it back through the same cast.
    s.BindInt(10, static_cast<std::uint8_t>(image.imageFormat));
    s.BindInt(11, image.resizeMode ? 1 : 0);
    s.BindInt(12, image.outSideMode ? 1 : 0);
    s.BindBlob(13, *options);
    return true;
}

// Runs a bound write; `logged` writes the MainControl line on failure.
bool RunWrite(Statement& s, bool logged) {
    // A statement that failed to prepare counts as a failed write too. Any step result other than
    // SQLITE_DONE, including SQLITE_ROW, also fails.
    if (!s.ok() || s.Step() != SQLITE_DONE) {
        if (logged) LogFailure(s);
        return false;
    }
    return true;
}

bool RunDelete(xol::LibraryDatabase& db, std::string_view sql, std::string_view xolId) {
    // An empty id is refused before the database is used.
    if (xolId.empty()) return false;
    DatabaseUse use(db);
    Statement s(db.connection(), sql);
    if (s.ok()) s.BindText(1, xolId);
    if (!RunWrite(s, true)) return false;
    // The change count of the delete that just ran, so an id that matched no row returns false
    // without a log line.
    return sqlite3_changes(db.connection()) > 0;
}

template <class Record>
std::optional<Record> ReadRow(xol::LibraryDatabase& db, std::string_view sql, std::int64_t id) {
    DatabaseUse use(db);
    Statement s(db.connection(), sql);
    if (!s.ok()) return std::nullopt;
    s.BindInt(1, id);
    // Only the first row is read; with no row the result is nullopt.
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    Record record;
    MapRow(s.get(), record, true);
    // Stored options beyond their bound travel no further (an export, a rename).
    record.options = BoundedOptionsColumn(std::move(record.options));
    return record;
}

// Each folder has exactly one folderId, so a cycle of links never hangs below a top-level folder
// and is never reached from here. The reference from back() stays valid during recursion, which
// only grows the grandchildren's vector.
void AttachSubFolders(LibraryTreeNode& node, const std::multimap<std::string, const xol::XolFolder*>& byParent) {
    const auto [first, last] = byParent.equal_range(node.xolId());
    for (auto it = first; it != last; ++it) {
        node.children.push_back(LibraryTreeNode{*it->second, {}});
        AttachSubFolders(node.children.back(), byParent);
    }
}

void AttachImages(LibraryTreeNode& node, const std::multimap<std::string, const xol::XolImage*>& byGroup,
                  const std::multimap<std::string, const xol::XolImage*>& byFolder) {
    // Only the first `existing` children are folders; the images are appended after them, so a
    // node lists its folders first and then its templates.
    const std::size_t existing = node.children.size();
    const std::string& key = node.xolId();
    // At the root the key is the group's xolId, so this adds the templates that sit directly in
    // the group.
    for (auto [it, end] = byGroup.equal_range(key); it != end; ++it) node.children.push_back(LibraryTreeNode{*it->second, {}});
    for (auto [it, end] = byFolder.equal_range(key); it != end; ++it) node.children.push_back(LibraryTreeNode{*it->second, {}});
    // The loop stops at `existing`, so template nodes appended above are never recursed into.
    for (std::size_t i = 0; i < existing; ++i) AttachImages(node.children[i], byGroup, byFolder);
}

} // namespace

bool GroupNameLess(const xol::XolGroup& a, const xol::XolGroup& b) {
    const auto& classic = std::locale::classic();
    // Only code units below 0x80 are lower-cased; the rest compare by raw value. Example: "Zeta"
    // sorts before "ábc" because 'z' (0x7A) is less than 0xE1. A shorter prefix sorts first: "Ab"
    // before "abc".
    const auto lower = [&](char16_t c) -> char16_t {
        return c < 0x80 ? static_cast<char16_t>(std::tolower(static_cast<char>(c), classic)) : c;
    };
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [&](char16_t x, char16_t y) { return lower(x) < lower(y); });
}

// A stable sort keeps names that are equal apart from case in the order the query returned them.
void SortGroups(std::vector<xol::XolGroup>& groups) { std::stable_sort(groups.begin(), groups.end(), GroupNameLess); }

std::vector<xol::XolGroup> LoadGroups(xol::LibraryDatabase& db) {
    std::vector<xol::XolGroup> groups;
    {
        DatabaseUse use(db);
        Statement s(db.connection(), kLoadGroups);
        if (!s.ok()) return groups;
        while (s.Step() == SQLITE_ROW) {
            xol::XolGroup group;
            MapRow(s.get(), group, true);
            // Options come back decompressed, as stored when the codec can't read them, or empty
            // when beyond the bound.
            group.options = PlainOptions(group.options);
            groups.push_back(std::move(group));
        }
    }
    SortGroups(groups);
    return groups;
}

std::vector<xol::XolFolder> LoadGroupFolders(xol::LibraryDatabase& db, const std::string& groupXolId) {
    std::vector<xol::XolFolder> folders;
    DatabaseUse use(db);
    Statement s(db.connection(), kLoadFolders);
    if (!s.ok()) return folders;
    s.BindText(1, groupXolId);
    while (s.Step() == SQLITE_ROW) {
        xol::XolFolder folder;
        MapRow(s.get(), folder, false);
        folders.push_back(std::move(folder));
    }
    return folders;
}

std::vector<xol::XolImage> LoadGroupImages(xol::LibraryDatabase& db, const std::string& groupXolId,
                                      const std::vector<std::string>& folderXolIds) {
    std::vector<xol::XolImage> images;
    DatabaseUse use(db);
    std::size_t start = 0;
    bool first = true;
    // The group's own templates with the first batch of folders, then further batches of folders.
    while (first || start < folderXolIds.size()) {
        const std::size_t count = std::min(kMaxIdsPerStatement, folderXolIds.size() - start);
        // Later statements start from the always-false "WHERE 0", so they match only by folder id
        // and the group's own templates are read only once.
        std::string sql = first ? "SELECT * FROM images WHERE groupId = ?" : "SELECT * FROM images WHERE 0";
        if (count > 0) sql += " OR folderId IN " + Placeholders(count);
        sql += " ORDER BY id;";
        Statement s(db.connection(), sql);
        if (!s.ok()) return images;
        int index = 1;
        if (first) s.BindText(index++, groupXolId);
        for (std::size_t i = 0; i < count; ++i) s.BindText(index++, folderXolIds[start + i]);
        while (s.Step() == SQLITE_ROW) {
            xol::XolImage image;
            MapRow(s.get(), image, true);
            image.options = PlainOptions(image.options);
            images.push_back(std::move(image));
        }
        start += count;
        if (!first && count == 0) break;
        first = false;
    }
    // Each statement is ordered by id, but the batches interleave, so the merged list is sorted
    // again whenever more than one statement ran.
    if (folderXolIds.size() > kMaxIdsPerStatement)
        std::stable_sort(images.begin(), images.end(), [](const xol::XolImage& a, const xol::XolImage& b) { return a.id < b.id; });
    return images;
}

LibraryTreeNode BuildTree(const xol::XolGroup& group, const std::vector<xol::XolFolder>& folders,
                          const std::vector<xol::XolImage>& images, FormatCounters* counters) {
    LibraryTreeNode root{group, {}};
    std::multimap<std::string, const xol::XolFolder*> byParent;
    // The recursive query keeps the first copy of each folder, and that copy has the lowest level,
    // because rows come ordered by level.
    std::vector<const xol::XolFolder*> unique; // a folder linked to a group and a parent comes twice
    std::set<std::string_view> seen;
    for (const auto& folder : folders)
        if (seen.insert(folder.xolId).second) unique.push_back(&folder);
    for (const auto* folder : unique)
        if (!folder->folderId.empty()) byParent.emplace(folder->folderId, folder);
    for (const auto* folderPtr : unique) {
        const auto& folder = *folderPtr;
        // Top-level folders have a group and no parent. A folder with both links is placed only
        // under its parent.
        if (folder.groupId.empty() || !folder.folderId.empty()) continue;
        root.children.push_back(LibraryTreeNode{folder, {}});
        AttachSubFolders(root.children.back(), byParent);
    }
    std::multimap<std::string, const xol::XolImage*> byGroup, byFolder;
    for (const auto& image : images) {
        if (!image.groupId.empty()) byGroup.emplace(image.groupId, &image);
        if (!image.folderId.empty()) byFolder.emplace(image.folderId, &image);
    }
    AttachImages(root, byGroup, byFolder);
    if (counters != nullptr) {
        *counters = FormatCounters{};
        counters->all = static_cast<std::uint16_t>(images.size());
        for (const auto& image : images) {
            const auto raw = static_cast<std::uint8_t>(image.imageFormat);
            // A template with an unknown format still counts in `all` but in no format. Example:
            // formats known, known, unknown give all = 3 while the per-format counts add up to 2.
            if (IsKnownFormat(raw)) ++counters->perFormat[raw];
        }
    }
    return root;
}

LibraryTreeNode LoadGroupTree(xol::LibraryDatabase& db, const xol::XolGroup& group, FormatCounters* counters) {
    DatabaseUse use(db);
    // The folder ids of this load select the templates of the next, and the outer use spans both
    // loads.
    const auto folders = LoadGroupFolders(db, group.xolId);
    std::vector<std::string> folderIds;
    folderIds.reserve(folders.size());
    for (const auto& folder : folders) folderIds.push_back(folder.xolId);
    const auto images = LoadGroupImages(db, group.xolId, folderIds);
    return BuildTree(group, folders, images, counters);
}

std::optional<std::vector<std::u16string>> FolderChain(xol::LibraryDatabase& db, const std::string& imageXolId) {
    DatabaseUse use(db);
    Statement s(db.connection(), kFolderChain);
    if (!s.ok()) return std::nullopt;
    s.BindText(1, imageXolId);
    std::vector<std::u16string> names;
    int rc = SQLITE_ROW;
    // A cycle of folder links would recurse without end: no real chain is deeper than this.
    constexpr std::size_t kMaxDepth = 4096;
    // Step runs before the size test, so a chain cut at kMaxDepth leaves rc at SQLITE_ROW and
    // still counts as success below.
    while ((rc = s.Step()) == SQLITE_ROW && names.size() < kMaxDepth) {
        const int count = sqlite3_column_count(s.get());
        for (int c = 0; c < count; ++c) {
            const char* name = sqlite3_column_name(s.get(), c);
            // SELECT * over the recursive table gives no fixed column index, so the name column is
            // found by its label. A NULL name adds nothing.
            if (name && std::string_view(name) == "name" && sqlite3_column_type(s.get(), c) == SQLITE_TEXT) {
                names.push_back(FromUtf8(ColumnText(s.get(), c)));
            }
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return std::nullopt;
    // Rows come from the template upward. Example: template T in folder B in folder A gives T, B,
    // A, which is returned as A, B, T.
    std::reverse(names.begin(), names.end());
    return names;
}

std::optional<std::size_t> FolderDepth(xol::LibraryDatabase& db, const std::string& folderXolId) {
    DatabaseUse use(db);
    Statement s(db.connection(), kFolderDepth);
    if (!s.ok()) return std::nullopt;
    s.BindText(1, folderXolId);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    // The top of the chain must be a folder right in a group: no missing parent, no cycle.
    if (ColumnText(s.get(), 1).empty() || !ColumnText(s.get(), 2).empty()) return std::nullopt;
    return static_cast<std::size_t>(sqlite3_column_int64(s.get(), 0));
}

bool InsertGroup(xol::LibraryDatabase& db, xol::XolGroup& group, OptionsForm form) {
    DatabaseUse use(db);
    Statement s(db.connection(), kInsertGroup);
    // A statement that failed to prepare skips binding and reaches RunWrite, which logs it. A
    // failed encoding returns with no log line.
    if (s.ok() && !BindGroup(s, group, form)) return false;
    if (!RunWrite(s, true)) return false;
    // The new row id replaces whatever id the record carried.
    group.id = static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db.connection()));
    return true;
}

bool UpdateGroup(xol::LibraryDatabase& db, const xol::XolGroup& group, OptionsForm form) {
    DatabaseUse use(db);
    Statement s(db.connection(), kUpdateGroup);
    if (s.ok()) {
        if (!BindGroup(s, group, form)) return false;
        s.BindInt(9, group.id);
    }
    return RunWrite(s, true);
}

bool DeleteGroup(xol::LibraryDatabase& db, std::string_view xolId) { return RunDelete(db, kDeleteGroup, xolId); }

bool InsertFolder(xol::LibraryDatabase& db, xol::XolFolder& folder, OptionsForm form) {
    DatabaseUse use(db);
    Statement s(db.connection(), kInsertFolder);
    if (s.ok() && !BindFolder(s, folder, form)) return false;
    // Failures here write no log line, unlike the group writes.
    if (!RunWrite(s, false)) return false;
    folder.id = static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db.connection()));
    return true;
}

bool UpdateFolder(xol::LibraryDatabase& db, const xol::XolFolder& folder, OptionsForm form) {
    DatabaseUse use(db);
    Statement s(db.connection(), kUpdateFolder);
    if (s.ok()) {
        if (!BindFolder(s, folder, form)) return false;
        s.BindInt(7, folder.id);
    }
    return RunWrite(s, true);
}

bool DeleteFolder(xol::LibraryDatabase& db, std::string_view xolId) { return RunDelete(db, kDeleteFolder, xolId); }

// A template at a group's top level has a NULL folderId, and IFNULL turns it into the empty string
// bound here, so top-level templates compare with each other. The xolId test keeps a template from
// colliding with its own row when it is renamed.
std::optional<bool> ImageNameTaken(xol::LibraryDatabase& db, const xol::XolImage& image) {
    DatabaseUse use(db);
    Statement s(db.connection(),
                "SELECT COUNT(*) FROM images WHERE name = ? AND imageFormat = ? AND xolId <> ? "
                "AND IFNULL(groupId, '') = ? AND IFNULL(folderId, '') = ?;");
    if (!s.ok()) return std::nullopt;
    s.BindText(1, ToUtf8(image.name));
    s.BindInt(2, static_cast<std::uint8_t>(image.imageFormat));
    s.BindText(3, image.xolId);
    s.BindText(4, image.groupId);
    s.BindText(5, image.folderId);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(s.get(), 0) > 0;
}

bool InsertImage(xol::LibraryDatabase& db, xol::XolImage& image, OptionsForm form) {
    // The record is checked before the database is used at all.
    if (!IsValid(image)) return false;
    DatabaseUse use(db);
    Statement s(db.connection(), kInsertImage);
    if (s.ok() && !BindImage(s, image, form)) return false;
    if (!RunWrite(s, false)) return false;
    image.id = static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db.connection()));
    return true;
}

bool UpdateImage(xol::LibraryDatabase& db, const xol::XolImage& image, OptionsForm form) {
    // Row ids assigned by inserts are positive, so an id of 0 marks a template that was never
    // inserted.
    if (!IsValid(image) || image.id == 0) return false;
    DatabaseUse use(db);
    Statement s(db.connection(), kUpdateImage);
    if (s.ok()) {
        if (!BindImage(s, image, form)) return false;
        s.BindInt(14, image.id);
    }
    return RunWrite(s, true);
}

bool DeleteImage(xol::LibraryDatabase& db, std::string_view xolId) { return RunDelete(db, kDeleteImage, xolId); }

bool RefreshGroupCount(xol::LibraryDatabase& db, std::string_view groupXolId) {
    // An empty group id is refused before the database is used.
    if (groupXolId.empty()) return false;
    DatabaseUse use(db);
    Statement s(db.connection(), kRefreshCount);
    if (s.ok()) s.BindText(s.ParameterIndex(":groupId"), groupXolId);
    return RunWrite(s, true);
}

xol::XolImage CopyThroughArchive(const xol::XolImage& image) {
    std::ostringstream os;
    {
        BinaryOArchive ar(os);
        ar << image;
    }
    const std::string bytes = std::move(os).str();
    std::istringstream is(bytes);
    // The reader is told the exact byte count that was written.
    BinaryIArchive in(is, bytes.size());
    xol::XolImage copy;
    in >> copy;
    return copy;
}

std::string_view TableName(Table table) {
    // Any value other than Groups or Folders maps to the images table.
    switch (table) {
    case Table::Groups: return "groups";
    case Table::Folders: return "folders";
    default: return "images";
    }
}

std::optional<xol::XolGroup> ReadGroupRow(xol::LibraryDatabase& db, std::int64_t id) {
    return ReadRow<xol::XolGroup>(db, "SELECT * FROM groups WHERE id = ?;", id);
}
std::optional<xol::XolFolder> ReadFolderRow(xol::LibraryDatabase& db, std::int64_t id) {
    return ReadRow<xol::XolFolder>(db, "SELECT * FROM folders WHERE id = ?;", id);
}
std::optional<xol::XolImage> ReadImageRow(xol::LibraryDatabase& db, std::int64_t id) {
    return ReadRow<xol::XolImage>(db, "SELECT * FROM images WHERE id = ?;", id);
}

std::optional<IdVersion> FindByXolId(xol::LibraryDatabase& db, Table table, const std::string& xolId) {
    DatabaseUse use(db);
    // The table name comes from the fixed enumeration, never from input.
    const std::string sql = "SELECT xolId, xolVersion, id FROM " + std::string(TableName(table)) + " WHERE xolId = ? LIMIT 1;";
    Statement s(db.connection(), sql);
    if (!s.ok()) return std::nullopt;
    s.BindText(1, xolId);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    IdVersion found;
    found.xolId = ColumnText(s.get(), 0);
    found.xolVersion = ColumnText(s.get(), 1);
    found.id = static_cast<std::uint32_t>(sqlite3_column_int64(s.get(), 2));
    return found;
}

} // namespace xol
