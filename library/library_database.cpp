// Opens and keys the encrypted library connection, shares it between nested users through a use
// count, creates the schema and passes trigger calls of UpdateGroupCount on to a listener. Calls
// pair up: the first open() builds the connection in OpenConnection, the last close() closes it,
// and DatabaseUse and Transaction each hold one pair for a scope. SQLITE_HAS_CODEC comes before
// sqlite3.h so the header declares sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include "library/library_database.h"

#include "core/logger.h"
#include "core/text.h"
#include "library/settings_store.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace xol {

std::string LibraryPassphrase(const SettingsStore* options) {
    // An unset or empty variable falls through to the setting, and without a store to the default.
    if (const char* fromEnvironment = std::getenv("XOLDUDI_DB_KEY"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    if (options != nullptr)
        return const_cast<SettingsStore*>(options)->get<std::string>("databaseKey", "~~~");
    return "~~~";
}

namespace {

struct SchemaStatement {
    std::string_view sql;
    std::string_view errorPattern;
};

// Run in this order by createSchema; sqlite3_exec runs entries that hold two CREATE INDEX
// statements one after the other. The trigger's function exists only on connections prepared by
// OpenConnection.
constexpr std::array<SchemaStatement, 8> kSchema{{
    {"CREATE TABLE IF NOT EXISTS options ( id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, key TEXT UNIQUE NOT NULL, value BLOB );",
     "sql : Database options error "},
    {"CREATE TABLE IF NOT EXISTS groups (id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, name TEXT NOT NULL, xolId TEXT UNIQUE NOT NULL, xolVersion TEXT NOT NULL, hasDudi INTEGER DEFAULT 0 NOT NULL CHECK (hasDudi IN (0, 1)), description TEXT, childrensCount INTEGER DEFAULT 0 NOT NULL, icon BLOB, options BLOB );",
     "sql : Database groups error "},
    {"CREATE INDEX IF NOT EXISTS idx_groups_versions ON groups(xolVersion);", "sql : Database groups error "},
    {"CREATE TRIGGER IF NOT EXISTS call_update_ui_childrensCount AFTER UPDATE OF childrensCount ON groups BEGIN SELECT UpdateGroupCount(old.id, new.childrensCount); END;",
     "sql : Database groups error "},
    {"CREATE TABLE IF NOT EXISTS folders ( id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, name TEXT NOT NULL, xolId TEXT UNIQUE NOT NULL, xolVersion TEXT NOT NULL, groupId TEXT, folderId TEXT, options BLOB, FOREIGN KEY(groupId) REFERENCES groups(xolId) ON UPDATE NO ACTION ON DELETE CASCADE, FOREIGN KEY(folderId) REFERENCES folders(xolId) ON UPDATE NO ACTION ON DELETE CASCADE );",
     "sql : Database folders error "},
    {"CREATE INDEX IF NOT EXISTS idx_folders_versions ON folders(xolVersion); CREATE INDEX IF NOT EXISTS idx_folders_groups ON folders(groupId); ",
     "sql : Database folders error "},
    {"CREATE TABLE IF NOT EXISTS images (id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, name TEXT NOT NULL, xolId TEXT UNIQUE NOT NULL, xolVersion TEXT NOT NULL, groupId TEXT, folderId TEXT, fullPath TEXT, isFullPath INTEGER DEFAULT 0 NOT NULL CHECK (isFullPath IN (0, 1)), width INTEGER NOT NULL, height INTEGER NOT NULL, imageFormat INTEGER NOT NULL, resizeMode INTEGER DEFAULT 0 NOT NULL CHECK (resizeMode IN (0, 1)), outSideMode INTEGER DEFAULT 0 NOT NULL CHECK (outSideMode IN (0, 1)), options BLOB, FOREIGN KEY(groupId) REFERENCES groups(xolId) ON UPDATE NO ACTION ON DELETE CASCADE, FOREIGN KEY(folderId) REFERENCES folders(xolId) ON UPDATE NO ACTION ON DELETE CASCADE );",
     "sql : Database images error "},
    {"CREATE INDEX IF NOT EXISTS idx_images_versions ON images(xolVersion); CREATE INDEX IF NOT EXISTS idx_images_folders ON images(folderId); ",
     "sql : Database images error "},
}};

// The trigger passes old.id and new.childrensCount, and the user data is the LibraryDatabase given
// at registration. Both values are cut to 32 bits.
void UpdateGroupCountFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 2) return;
    auto* db = static_cast<LibraryDatabase*>(sqlite3_user_data(context));
    const auto rowId = static_cast<std::uint32_t>(sqlite3_value_int64(argv[0]));
    const auto count = static_cast<std::uint32_t>(sqlite3_value_int64(argv[1]));
    if (db != nullptr) db->ReportGroupCount(rowId, count);
    sqlite3_result_null(context);
}

} // namespace

LibraryDatabase::LibraryDatabase(std::u16string path, std::string passphrase)
    : path_(std::move(path)), passphrase_(std::move(passphrase)) {}

LibraryDatabase::~LibraryDatabase() {
    if (connection_ != nullptr) sqlite3_close_v2(connection_);
}

bool LibraryDatabase::open() {
    std::lock_guard lock(openCloseMutex_);
    // Only the caller that raises the count to 1 opens. With two uses held, fetch_add returns 2, 2
    // + 1 = 3 >= 2, and the current state is returned. The use stays counted even when opening
    // fails, so every open() needs its close().
    if (useCount_.fetch_add(1) + 1 >= 2) return isOpen_.load();
    return OpenConnection();
}

// Keys the handle right after opening, then enables foreign keys (the schema's cascades depend on
// them), the busy wait and the SQL function. A failure in any of the first three closes the handle
// and leaves connection_ null; a failed registration is only logged.
bool LibraryDatabase::OpenConnection() {
    sqlite3* db = nullptr;
    if (sqlite3_open(xol::ToUtf8(path_).c_str(), &db) != SQLITE_OK) {
        xol::WriteLog(xol::LogLevel::Error, std::string_view("sql : Open database error !"));
        if (db != nullptr) sqlite3_close_v2(db);
        return false;
    }
    if (sqlite3_key(db, passphrase_.data(), static_cast<int>(passphrase_.size())) != SQLITE_OK) {
        xol::WriteLog(xol::LogLevel::Error, std::string_view("sql : Couldn't encrypt the database !"));
        sqlite3_close_v2(db);
        return false;
    }
    int enabled = 0;
    // enabled receives the setting after the call; anything but 1 is a failure.
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &enabled) != SQLITE_OK || enabled != 1) {
        xol::WriteLog(xol::LogLevel::Error, std::string_view("sql : Couldn't enable foreign keys !"));
        sqlite3_close_v2(db);
        return false;
    }
    // Another process (the command-line tool beside the desktop program) may hold the file busy.
    sqlite3_busy_timeout(db, xol::kBusyTimeoutMs);
    if (sqlite3_create_function_v2(db, "UpdateGroupCount", 2, SQLITE_ANY, this, UpdateGroupCountFunction, nullptr,
                                   nullptr, nullptr) != SQLITE_OK)
        xol::WriteLog(xol::LogLevel::Error, std::string_view("sql : Create function database error !"));
    // The handle is stored before the flag, so whoever sees IsOpen() also finds connection_.
    connection_ = db;
    isOpen_.store(true);
    return true;
}

int LibraryDatabase::close() {
    std::lock_guard lock(openCloseMutex_);
    // A close without a held use does nothing, so the unsigned counter never wraps.
    if (useCount_.load() == 0) return 0;
    // Only the last user goes on. With two uses, fetch_sub returns 2, 2 - 1 = 1 > 0, and 0 is
    // returned.
    if (useCount_.fetch_sub(1) - 1 > 0) return 0;
    if (!isOpen_.load() || connection_ == nullptr) {
        xol::WriteLog(xol::LogLevel::Error, std::string_view("sql : Close database error !"));
        return 0;
    }
    const int rc = sqlite3_close_v2(connection_);
    // On a failed close the handle and flag stay set while the count is already zero.
    if (rc != SQLITE_OK) return rc;
    connection_ = nullptr;
    isOpen_.store(false);
    return 0;
}

bool LibraryDatabase::createSchema() {
    xol::DatabaseUse use(*this);
    if (!use.ok()) return false;
    bool ok = true;
    // A failing statement is logged and the rest still run.
    for (const auto& statement : kSchema) {
        char* message = nullptr;
        if (sqlite3_exec(connection_, std::string(statement.sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            ok = false;
            xol::WriteLog(xol::LogLevel::Error, std::string(statement.errorPattern) + (message ? message : ""));
        }
        sqlite3_free(message);
    }
    return ok;
}

void LibraryDatabase::SetGroupCountListener(GroupCountListener listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

void LibraryDatabase::ReportGroupCount(std::uint32_t groupRowId, std::uint32_t count) {
    if (groupRowId == 0) return;
    GroupCountListener listener;
    {
        std::lock_guard lock(listenerMutex_);
        // Copied under the lock and called outside it, so a listener may call
        // SetGroupCountListener without deadlocking.
        listener = listener_;
    }
    if (listener) listener(groupRowId, count);
}

// BEGIN IMMEDIATE takes the write lock at once, waiting up to the busy timeout; active_ is set
// only when it succeeds.
Transaction::Transaction(LibraryDatabase& db) : db_(db), use_(db.open()) {
    if (use_) active_ = sqlite3_exec(db_.connection(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Commits what is still active, then gives back the use taken at construction.
Transaction::~Transaction() {
    (void)Commit();
    (void)db_.close();
}

bool Transaction::Commit() {
    if (!active_) return false;
    // Cleared first, so a later Commit, Rollback or the destructor does nothing more; a failed
    // COMMIT is rolled back.
    active_ = false;
    if (sqlite3_exec(db_.connection(), "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    WriteLog(LogLevel::Error, "sql : " + std::string(sqlite3_errmsg(db_.connection())));
    sqlite3_exec(db_.connection(), "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
}

void Transaction::Rollback() {
    if (!active_) return;
    active_ = false;
    sqlite3_exec(db_.connection(), "ROLLBACK;", nullptr, nullptr, nullptr);
}

} // namespace xol
