// The connection to the encrypted template library ("xolDudi.db", SQLCipher): opening and
// keying, the use counter shared by nested users, the schema, and the UpdateGroupCount SQL
// function whose calls reach a registered listener. The application context owns the program's one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

struct sqlite3;

namespace xol {

class SettingsStore;

// The passphrase: the setting "databaseKey" (never written by the program), default "~~~";
// the environment variable XOLDUDI_DB_KEY overrides both. Never logged.
[[nodiscard]] std::string LibraryPassphrase(const SettingsStore* options);

// Milliseconds a statement waits on a database another process holds busy.
inline constexpr int kBusyTimeoutMs = 5000;

class LibraryDatabase {
public:
    // (group row id, new count), called on the thread that runs the changing statement.
    using GroupCountListener = std::function<void(std::uint32_t, std::uint32_t)>;

    LibraryDatabase(std::u16string path, std::string passphrase);
    ~LibraryDatabase();
    LibraryDatabase(const LibraryDatabase&) = delete;
    LibraryDatabase& operator=(const LibraryDatabase&) = delete;

    // Takes one use; the first user opens, keys and prepares the connection. Returns IsOpen().
    bool open();
    // Releases one use; the last user closes. Returns 0, or the engine's code of a failed close.
    int close();
    // open(), the eight schema statements, close(). Returns false when any of them failed.
    bool createSchema();

    [[nodiscard]] sqlite3* connection() const { return connection_; }
    [[nodiscard]] bool IsOpen() const { return isOpen_.load(); }
    [[nodiscard]] std::uint32_t UseCount() const { return useCount_.load(); }
    [[nodiscard]] const std::u16string& Path() const { return path_; }

    void SetGroupCountListener(GroupCountListener listener);
    // Entry of the SQL function (public for the C callback).
    void ReportGroupCount(std::uint32_t groupRowId, std::uint32_t count);

private:
    bool OpenConnection();

    sqlite3* connection_ = nullptr;
    std::atomic<bool> isOpen_{false};
    std::u16string path_;
    std::atomic<std::uint32_t> useCount_{0};
    std::string passphrase_;
    std::mutex openCloseMutex_; // first open and last close never interleave
    std::mutex listenerMutex_;
    GroupCountListener listener_;
};

// Holds one use of the database for a scope: open() on construction, close() on destruction.
class DatabaseUse {
public:
    explicit DatabaseUse(LibraryDatabase& db) : db_(db), open_(db.open()) {}
    ~DatabaseUse() { (void)db_.close(); }
    DatabaseUse(const DatabaseUse&) = delete;
    DatabaseUse& operator=(const DatabaseUse&) = delete;
    [[nodiscard]] bool ok() const { return open_; }

private:
    LibraryDatabase& db_;
    bool open_;
};

// One transaction for a scope (BEGIN IMMEDIATE ... COMMIT), for phases that write many rows:
// one sync instead of one per row. Commit() or destruction commits; Rollback() undoes every
// write of the scope (all-or-nothing work).
class Transaction {
public:
    explicit Transaction(LibraryDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    [[nodiscard]] bool active() const { return active_; }
    bool Commit();
    void Rollback();

private:
    LibraryDatabase& db_;
    bool use_;
    bool active_ = false;
};

} // namespace xol
