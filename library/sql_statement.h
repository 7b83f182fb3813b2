// A prepared SQLCipher statement owned for a scope (finalised on destruction), with the
// binding helpers the library writes use and the row-to-record mapping by column name and
// storage type. Internal to library/: other modules use library/library_queries.h.
#pragma once

#include "library/records.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool ok() const { return stmt_ != nullptr; }
    [[nodiscard]] sqlite3_stmt* get() const { return stmt_; }

    // Positional binds (1-based). Text binds copy; an empty text is bound as NULL by BindTextOrNull.
    void BindText(int index, std::string_view text);
    void BindTextOrNull(int index, std::string_view text);
    void BindBlob(int index, std::string_view bytes);
    void BindInt(int index, std::int64_t value);
    [[nodiscard]] int ParameterIndex(const char* name) const;

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // The engine's message for the last failure.
    [[nodiscard]] std::string Error() const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The text of a column of the current row (empty for NULL).
[[nodiscard]] std::string ColumnText(sqlite3_stmt* stmt, int column);
// "(?, ?, …)" with `count` placeholders (count ≥ 1).
[[nodiscard]] std::string Placeholders(std::size_t count);

// Host parameters per statement when a list of identifiers is bound: lists are sent in batches.
inline constexpr std::size_t kMaxIdsPerStatement = 900;
// Runs head + "(?, …)" + tail once per batch of `values`; `onRow` gets every row. False on an
// SQL error (rows already handed over stay handed over).
[[nodiscard]] bool SelectIn(sqlite3* db, std::string_view head, std::string_view tail,
                            const std::vector<std::string>& values, const std::function<void(sqlite3_stmt*)>& onRow);

// Fills a record from the current row. Columns of another storage type than expected (NULL
// above all) and unknown columns are skipped. `withOptions` copies the options blob as stored.
void MapRow(sqlite3_stmt* stmt, XolGroup& group, bool withOptions);
void MapRow(sqlite3_stmt* stmt, XolFolder& folder, bool withOptions);
void MapRow(sqlite3_stmt* stmt, XolImage& image, bool withOptions);

// The icon column: a text archive of the sImageLgt, compressed with the blob codec.
[[nodiscard]] std::optional<std::string> EncodeIcon(const sImageLgt& icon);
[[nodiscard]] bool DecodeIcon(std::string_view blob, sImageLgt& icon);

} // namespace xol
