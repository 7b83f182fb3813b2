/*
 * Wraps SQLite prepared statements for the library code and turns result rows into group, folder
 * and image records. A Statement prepares its SQL on construction and finalises it on destruction;
 * a failed prepare leaves ok() false, after which Step reports SQLITE_MISUSE instead of touching a
 * null handle. MapRow walks the columns of the current row by name and storage type, with MapBase
 * taking the fields all three records share before each overload looks at its own names. SelectIn
 * splits long identifier lists into batches so no statement carries more than kMaxIdsPerStatement
 * parameters.
 */
#include "library/sql_statement.h"

#include "core/text.h"
#include "library/codec.h"
#include "library/records_serialize.h"

#include <algorithm>
#include <cstring>

namespace xol {

// A null database leaves stmt_ null, so ok() is false and Step returns SQLITE_MISUSE. The SQL
// length is passed explicitly, so `sql` need not end in a NUL byte.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (db_ == nullptr) return;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        // On failure the handle may still have been set; sqlite3_finalize releases it (a null
        // handle is a no-op) and stmt_ is reset so ok() reports the failure.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

// Finalising a null handle does nothing, so a statement that never prepared is destroyed without a
// check.
Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time, so the caller's buffer may go
    // away before Step.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::BindTextOrNull(int index, std::string_view text) {
    // An empty text becomes SQL NULL rather than an empty string, so an empty value and a missing
    // one are stored alike.
    if (text.empty())
        sqlite3_bind_null(stmt_, index);
    else
        BindText(index, text);
}

void Statement::BindBlob(int index, std::string_view bytes) {
    // A zero-length blob stays a blob (not NULL): its pointer must not be null.
    static const char kEmpty = 0;
    sqlite3_bind_blob(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
}

void Statement::BindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

int Statement::ParameterIndex(const char* name) const { return sqlite3_bind_parameter_index(stmt_, name); }

// Callers loop while this gives SQLITE_ROW and treat anything other than SQLITE_DONE as failure,
// as SelectIn does.
int Statement::Step() { return stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

std::string Statement::Error() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "no database"; }

namespace {

// sqlite3_column_text is called before sqlite3_column_bytes so the length is that of the UTF-8
// text just fetched; a NULL column gives a null pointer and so an empty string.
std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// A NULL column and a zero-length blob both give a null pointer here, so both come back as an
// empty string.
std::string Blob(sqlite3_stmt* stmt, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Calls `assign(name, type, column)` for every column of the row.
template <class F>
void ForEachColumn(sqlite3_stmt* stmt, F&& assign) {
    const int count = sqlite3_column_count(stmt);
    for (int c = 0; c < count; ++c) {
        const char* name = sqlite3_column_name(stmt, c);
        // A column whose name the engine cannot produce is skipped instead of building a
        // string_view from null.
        if (name != nullptr) assign(std::string_view(name), sqlite3_column_type(stmt, c), c);
    }
}

// Returns true when the column is one of the shared fields, so the caller stops there; an options
// column is consumed even when withOptions is false, leaving node.options untouched. A column of
// another storage type, such as an id stored as text, returns false, falls through to the record's
// own names and matches nothing there.
bool MapBase(sqlite3_stmt* stmt, xol::XolBase& node, std::string_view name, int type, int c, bool withOptions) {
    if (type == SQLITE_INTEGER && name == "id") {
        node.id = static_cast<std::uint32_t>(sqlite3_column_int64(stmt, c));
    } else if (type == SQLITE_TEXT && name == "name") {
        node.name = FromUtf8(Text(stmt, c));
    } else if (type == SQLITE_TEXT && name == "xolId") {
        node.xolId = Text(stmt, c);
    } else if (type == SQLITE_TEXT && name == "xolVersion") {
        node.xolVersion = Text(stmt, c);
    } else if (type == SQLITE_BLOB && name == "options") {
        if (withOptions) node.options = Blob(stmt, c);
    } else {
        return false;
    }
    return true;
}

} // namespace

void MapRow(sqlite3_stmt* stmt, xol::XolGroup& group, bool withOptions) {
    ForEachColumn(stmt, [&](std::string_view name, int type, int c) {
        if (MapBase(stmt, group, name, type, c, withOptions)) return;
        // Integer flags are true for any nonzero value. A failed icon decode is ignored and leaves
        // group.icon as it was, since DecodeIcon assigns only on success.
        if (type == SQLITE_INTEGER && name == "hasDudi")
            group.hasDudi = sqlite3_column_int64(stmt, c) != 0;
        else if (type == SQLITE_TEXT && name == "description")
            group.description = FromUtf8(Text(stmt, c));
        else if (type == SQLITE_INTEGER && name == "childrensCount")
            group.childrensCount = static_cast<std::uint32_t>(sqlite3_column_int64(stmt, c));
        else if (type == SQLITE_BLOB && name == "icon")
            (void)DecodeIcon(Blob(stmt, c), group.icon);
    });
}

void MapRow(sqlite3_stmt* stmt, xol::XolFolder& folder, bool withOptions) {
    ForEachColumn(stmt, [&](std::string_view name, int type, int c) {
        if (MapBase(stmt, folder, name, type, c, withOptions)) return;
        if (type == SQLITE_TEXT && name == "groupId")
            folder.groupId = Text(stmt, c);
        else if (type == SQLITE_TEXT && name == "folderId")
            folder.folderId = Text(stmt, c);
    });
}

void MapRow(sqlite3_stmt* stmt, xol::XolImage& image, bool withOptions) {
    ForEachColumn(stmt, [&](std::string_view name, int type, int c) {
        if (MapBase(stmt, image, name, type, c, withOptions)) return;
        // Width and height land in size[0] and size[1], cast to 16 bits; the mode columns are true
        // for any nonzero integer.
        if (type == SQLITE_TEXT && name == "groupId")
            image.groupId = Text(stmt, c);
        else if (type == SQLITE_TEXT && name == "folderId")
            image.folderId = Text(stmt, c);
        else if (type == SQLITE_TEXT && name == "fullPath")
            image.fullPath = FromUtf8(Text(stmt, c));
        else if (type == SQLITE_INTEGER && name == "isFullPath")
            image.isFullPath = sqlite3_column_int64(stmt, c) != 0;
        else if (type == SQLITE_INTEGER && name == "resizeMode")
            image.resizeMode = sqlite3_column_int64(stmt, c) != 0;
        else if (type == SQLITE_INTEGER && name == "outSideMode")
            image.outSideMode = sqlite3_column_int64(stmt, c) != 0;
        else if (type == SQLITE_INTEGER && name == "width")
            image.size[0] = static_cast<std::uint16_t>(sqlite3_column_int64(stmt, c));
        else if (type == SQLITE_INTEGER && name == "height")
            image.size[1] = static_cast<std::uint16_t>(sqlite3_column_int64(stmt, c));
        else if (type == SQLITE_INTEGER && name == "imageFormat")
            image.imageFormat = ImageFormatFromStored(sqlite3_column_int64(stmt, c));
    });
}

// nullopt when compression fails; otherwise the compressed archive text of the whole icon.
std::optional<std::string> EncodeIcon(const xol::sImageLgt& icon) {
    auto blob = compress(ToArchiveText(icon));
    if (!blob.ok()) return std::nullopt;
    return std::move(blob.bytes);
}

bool DecodeIcon(std::string_view blob, xol::sImageLgt& icon) {
    // The picture, its archive and the codec's archive around that; the picture alone is checked below.
    const auto inflated = Inflate(blob, kIconLimit + 64);
    if (!inflated.ok()) return false;
    // keep checks the decoded picture against kIconLimit and writes icon only when it fits, so
    // every failure path leaves the caller's icon unchanged.
    const auto keep = [&icon](xol::sImageLgt decoded) {
        if (decoded.data.size() > kIconLimit) return false;
        icon = std::move(decoded);
        return true;
    };
    try {
        // The stored form wraps the archive text in the one-string archive; a bare archive is read too.
        if (const auto unwrapped = UnwrapString(inflated.bytes); unwrapped.ok()) {
            // A string that unwraps but does not parse falls back to reading the inflated bytes as
            // a bare archive; one that parses but is too large returns false without that
            // fallback.
            try {
                xol::sImageLgt decoded;
                FromArchiveText(unwrapped.bytes, decoded);
                return keep(std::move(decoded));
            } catch (const std::exception&) {
            }
        }
        xol::sImageLgt decoded;
        FromArchiveText(inflated.bytes, decoded);
        return keep(std::move(decoded));
    } catch (const std::exception&) {
        return false;
    }
}

// The same reading as the file-local Text, available to other library files: NULL gives an empty
// string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Example: count 3 gives "(?, ?, ?)". The first placeholder is always written, so count 0 also
// gives "(?)".
std::string Placeholders(std::size_t count) {
    std::string list = "(?";
    for (std::size_t i = 1; i < count; ++i) list += ", ?";
    list += ')';
    return list;
}

bool SelectIn(sqlite3* db, std::string_view head, std::string_view tail, const std::vector<std::string>& values,
              const std::function<void(sqlite3_stmt*)>& onRow) {
    // Example: 1901 values run three statements binding 900, 900 and 101 of them; an empty list
    // runs none and returns true.
    for (std::size_t start = 0; start < values.size(); start += kMaxIdsPerStatement) {
        const std::size_t count = std::min(kMaxIdsPerStatement, values.size() - start);
        std::string sql(head);
        sql += Placeholders(count);
        sql += tail;
        // Each batch prepares its own statement because the number of placeholders changes with
        // the batch size.
        Statement s(db, sql);
        if (!s.ok()) return false;
        for (std::size_t i = 0; i < count; ++i) s.BindText(static_cast<int>(i + 1), values[start + i]);
        int rc = SQLITE_ROW;
        while ((rc = s.Step()) == SQLITE_ROW) onRow(s.get());
        // Anything but SQLITE_DONE ends the whole call with false, and the remaining batches are
        // not run.
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

} // namespace xol
