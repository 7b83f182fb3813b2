/*
 * Writes chosen library records into one export file and merges such a file back into the library.
 * Export gathers row ids (everything, or named groups with their nested folders and images). It
 * encodes each row as a blob appended to a PartFile and records each blob's offset, size and tag
 * in a footer. It then appends the encoded footer and a trailer pointing at it, and renames the
 * file into place. Import reads the trailer and footer, compares each fragment with the local
 * record of the same xolId, and inserts or updates inside one transaction. The done and total
 * counters are shared with the progress steps posted to the host.
 */
#include "library/save_load.h"

#include "core/constants.h"
#include "core/logger.h"
#include "core/service_table.h"
#include "core/text.h"
#include "core/toast_sink.h"
#include "library/library_database.h"
#include "library/library_model.h"
#include "library/library_queries.h"
#include "library/sql_statement.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace xol {
namespace {

// Upper bound on placeholders in one statement built by SelectIn; for example, 2000 values run as
// batches of 900, 900 and 200.
constexpr std::size_t kMaxIdsPerStatement = 900;

// If the formatted text does not fit in 64 bytes, strftime returns 0 and the result is an empty
// string.
std::string LocalTime(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

// When CurrentToastSink yields nothing the toast is dropped, so callers never check for a sink
// themselves.
void Toast(ToastLevel level, const std::string& title, const std::string& text = {}) {
    if (auto sink = CurrentToastSink()) sink->ShowToast(level, title, text, kToastDefaultMs);
}
void ErrorToast() { Toast(ToastLevel::Error, "anErrorOccurred"); }
void NoDataToast() { Toast(ToastLevel::Error, "error", "noDataHaveBeenFound"); }

// Paths arrive as UTF-16 and are converted to UTF-8 before the filesystem path is built.
std::filesystem::path FsPath(const std::u16string& path) { return std::filesystem::path(ToUtf8(path)); }

// Runs `sql` with "(?, ?, ...)" put in for {} in batches; `onRow` gets every row.
template <class F>
bool SelectIn(LibraryDatabase& db, std::string_view head, std::string_view tail, const std::vector<std::string>& values,
              F&& onRow) {
    // Each batch gets its own prepared statement; an empty values vector runs no statement at all
    // and returns true.
    for (std::size_t start = 0; start < values.size(); start += kMaxIdsPerStatement) {
        const std::size_t count = std::min(kMaxIdsPerStatement, values.size() - start);
        std::string sql(head);
        sql += "(?";
        for (std::size_t i = 1; i < count; ++i) sql += ", ?";
        sql += ")";
        sql += tail;
        Statement s(db.connection(), sql);
        if (!s.ok()) return false;
        // SQLite parameters are 1-based, hence i + 1 for the i-th value of this batch.
        for (std::size_t i = 0; i < count; ++i) s.BindText(static_cast<int>(i + 1), values[start + i]);
        int rc = SQLITE_ROW;
        while ((rc = s.Step()) == SQLITE_ROW) onRow(s.get());
        // Any step result other than done ends the whole call with false; rows already passed to
        // onRow in earlier batches stay delivered.
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

// Copies by byte length, so embedded NUL bytes survive; a NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int c) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))) : std::string();
}

// Row ids (not xolIds) of the records to export, per table; ExportBody writes all groups, then all
// folders, then all images.
struct Collected {
    std::vector<std::int64_t> groups, folders, images;
    [[nodiscard]] std::size_t size() const { return groups.size() + folders.size() + images.size(); }
};

// Takes every id of the three tables; the && chain stops at the first query that fails, leaving
// earlier vectors filled.
bool CollectAll(LibraryDatabase& db, Collected& out) {
    const auto ids = [&](std::string_view sql, std::vector<std::int64_t>& into) {
        Statement s(db.connection(), sql);
        if (!s.ok()) return false;
        int rc = SQLITE_ROW;
        while ((rc = s.Step()) == SQLITE_ROW) into.push_back(sqlite3_column_int64(s.get(), 0));
        return rc == SQLITE_DONE;
    };
    return ids("SELECT id FROM groups;", out.groups) && ids("SELECT id FROM folders;", out.folders) &&
           ids("SELECT id FROM images;", out.images);
}

// Groups are matched by xolId, and folders and images point at their parents by xolId, so the
// xolIds found so far feed each next query. Each duplicate requested id yields one entry in found,
// because seen rejects the second insert.
bool CollectGroups(LibraryDatabase& db, const std::vector<std::string>& groupIds, Collected& out) {
    std::set<std::int64_t> groups, folders, images;
    std::vector<std::string> found; // group and folder xolIds met so far
    std::set<std::string> seen;
    const bool ok = SelectIn(db, "SELECT id, xolId FROM groups WHERE xolId IN ", " ORDER BY id;", groupIds, [&](sqlite3_stmt* s) {
        groups.insert(sqlite3_column_int64(s, 0));
        if (auto id = ColumnText(s, 1); seen.insert(id).second) found.push_back(std::move(id));
    });
    if (!ok) return false;
    // Snapshot of the group xolIds alone, taken before found grows with folder xolIds.
    const std::vector<std::string> groupXolIds = found;
    // Folders level by level, the outer ones first; a folder met again (a cycle) is not followed twice.
    std::vector<std::string> level;
    // Row ids go into sets, so a folder met twice is stored once; only folders whose xolId is new
    // are queued for the next level, which keeps the loop finite.
    const auto addFolder = [&](sqlite3_stmt* s) {
        folders.insert(sqlite3_column_int64(s, 0));
        if (auto id = ColumnText(s, 1); seen.insert(id).second) {
            level.push_back(id);
            found.push_back(std::move(id));
        }
    };
    if (!SelectIn(db, "SELECT id, xolId FROM folders WHERE groupId IN ", " ORDER BY id;", groupXolIds, addFolder)) return false;
    // Example: group G holds folder A, and A holds B; the first query finds A, one pass finds B,
    // and the next pass finds nothing, so level stays empty and the loop ends.
    while (!level.empty()) {
        const std::vector<std::string> parents = std::exchange(level, {});
        if (!SelectIn(db, "SELECT id, xolId FROM folders WHERE folderId IN ", " ORDER BY id;", parents, addFolder)) return false;
    }
    const auto addImage = [&](sqlite3_stmt* s) { images.insert(sqlite3_column_int64(s, 0)); };
    // Images sitting directly in a group, then those in any folder in found; the set keeps an
    // image met by both queries only once.
    if (!SelectIn(db, "SELECT id FROM images WHERE groupId IN ", ";", groupXolIds, addImage)) return false;
    if (!SelectIn(db, "SELECT id FROM images WHERE folderId IN ", ";", found, addImage)) return false;
    // Copied out of std::set, so each vector is in ascending row id order.
    out.groups.assign(groups.begin(), groups.end());
    out.folders.assign(folders.begin(), folders.end());
    out.images.assign(images.begin(), images.end());
    return true;
}

// The export file under construction: a hidden name beside the target, renamed onto the
// target once complete; removed when the export stops early.
class PartFile {
public:
    // The part file sits in the target's directory, named with a leading dot, the target's name
    // and a random number, so the final rename stays inside one directory.
    explicit PartFile(const std::filesystem::path& target) : target_(target) {
        std::random_device rd;
        part_ = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(rd()) + ".part");
        out_.open(part_, std::ios::binary | std::ios::trunc);
    }
    // A part file never committed is closed and deleted; a failed remove is ignored.
    ~PartFile() {
        if (!committed_) {
            out_.close();
            std::error_code ec;
            std::filesystem::remove(part_, ec);
        }
    }
    [[nodiscard]] bool ok() const { return static_cast<bool>(out_); }
    bool Write(std::string_view bytes) {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out_);
    }
    // Closing flushes buffered bytes first; a failed flush or a failed rename leaves committed_
    // false, so the destructor deletes the part file.
    bool Commit() {
        out_.close();
        if (out_.fail()) return false;
        std::error_code ec;
        std::filesystem::rename(part_, target_, ec);
        committed_ = !ec;
        return committed_;
    }

private:
    std::filesystem::path target_;
    std::filesystem::path part_;
    std::ofstream out_;
    bool committed_ = false;
};

// Reads exactly `size` bytes at `offset`, or nothing.
std::optional<std::string> ReadAt(std::ifstream& in, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    // clear resets an earlier failure or end-of-file state, which would otherwise make the seek
    // fail.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    // A short read counts as failure, so a truncated file never yields a partly filled string.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

// The first byte ends up least significant: bytes 01 02 give 0x0201.
std::uint64_t LittleEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Empty means a readable trailer giving a footer size of zero; Unreadable covers every other
// failure.
enum class FooterState : std::uint8_t { Read, Empty, Unreadable };

// Reads and checks the footer: inside the file, every fragment inside the record area.
FooterState ReadFooter(std::ifstream& in, std::uint64_t fileSize, FileExportFooter& footer) {
    // The trailer holds the footer offset in its first 8 bytes and the footer size in the next 4,
    // little-endian, at the very end of the file.
    if (fileSize < kTrailerSize) return FooterState::Unreadable;
    const auto trailer = ReadAt(in, fileSize - kTrailerSize, kTrailerSize);
    if (!trailer) return FooterState::Unreadable;
    const std::uint64_t offset = LittleEndian(std::string_view(*trailer).substr(0, 8));
    const std::uint64_t size = LittleEndian(std::string_view(*trailer).substr(8, 4));
    if (size == 0) return FooterState::Empty;
    const std::uint64_t area = fileSize - kTrailerSize;
    // Written with subtractions so no sum can overflow; for example, with area 100, an offset of
    // 90 allows a footer of at most 10 bytes.
    if (offset > area || size > area - offset) return FooterState::Unreadable;
    const auto blob = ReadAt(in, offset, static_cast<std::size_t>(size));
    if (!blob || !DecodeBlob(*blob, footer)) return FooterState::Unreadable;
    // Every fragment must end at or before the footer's offset, that is, inside the record bytes
    // written before the footer.
    for (const auto& fragment : footer.fragments.items)
        if (fragment.offset > offset || fragment.size > offset - fragment.offset) return FooterState::Unreadable;
    return FooterState::Read;
}

} // namespace

// Low byte first, matching LittleEndian: 8 bytes of offset, then 4 bytes of size.
std::string EncodeTrailer(std::uint64_t offset, std::uint32_t size) {
    std::string bytes;
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((offset >> (8 * i)) & 0xFF));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
    return bytes;
}

// Hyphens in the time part keep colons out of the file name.
std::u16string SuggestedExportFileName() {
    return std::u16string(kProductName) + u" " + FromUtf8(LocalTime("%Y-%m-%d %H-%M-%S")) + u"." +
           std::u16string(kExportBaseName);
}

} // namespace xol

saveLoad::saveLoad(std::shared_ptr<LibraryDatabase> db, std::shared_ptr<xol::ExchangeHost> host)
    : db_(std::move(db)), host_(std::move(host)) {}

// host_ is also read from the export worker through Host, so both sides take hostMutex_.
void saveLoad::SetHost(std::shared_ptr<xol::ExchangeHost> host) {
    std::lock_guard lock(hostMutex_);
    host_ = std::move(host);
}

// Returns a copy, so the caller keeps the host alive after the lock is released.
std::shared_ptr<xol::ExchangeHost> saveLoad::Host() {
    std::lock_guard lock(hostMutex_);
    return host_;
}

// Without a host, the task runs at once on the calling thread.
void saveLoad::PostToUi(std::function<void()> task) {
    if (auto host = Host())
        host->Post(std::move(task));
    else
        task();
}

void saveLoad::UpdateProgressBar() {
    auto host = Host();
    if (!host) return;
    // Capturing host keeps it alive until the posted task runs. try_to_lock drops this step when
    // progressLock_ is held, rather than blocking the thread that runs posted tasks.
    host->Post([this, host] {
        std::unique_lock lock(progressLock_, std::try_to_lock);
        if (lock.owns_lock()) host->Progress(done.load(), total.load());
    });
}

bool saveLoad::Export(const std::u16string& target, const std::vector<std::string>& groupIds, bool all) {
    if ((!all && groupIds.empty()) || !db_) {
        xol::Toast(xol::ToastLevel::Error, "anErrorOccurred");
        return false;
    }
    if (auto host = Host()) host->ShowProgressBar();
    done.store(0);
    total.store(0);
    // The worker holds a shared_ptr to this instance, keeping it alive until the export ends;
    // shared_from_this throws when no shared_ptr owns the instance.
    std::thread([self = shared_from_this(), target, groupIds, all] { (void)self->ExportBody(target, groupIds, all); })
        .detach();
    return true;
}

// Same checks as Export, but without showing the progress bar; the result of the body is returned
// to the caller.
xol::ExportResult saveLoad::ExportNow(const std::u16string& target, const std::vector<std::string>& groupIds, bool all) {
    if ((!all && groupIds.empty()) || !db_) {
        xol::Toast(xol::ToastLevel::Error, "anErrorOccurred");
        return xol::ExportResult::Failed;
    }
    done.store(0);
    total.store(0);
    return ExportBody(target, groupIds, all);
}

xol::ExportResult saveLoad::ExportBody(const std::u16string& target, const std::vector<std::string>& groupIds, bool all) {
    using xol::ExportResult;
    // Every way out ends on the UI thread with a toast and without the progress bar.
    const auto finish = [this](std::function<void()> toast) {
        // The toast and the bar removal are posted as one task, so the bar is always removed right
        // after the toast shows.
        PostToUi([this, toast = std::move(toast)] {
            toast();
            if (auto host = Host()) host->RemoveProgressBar();
        });
    };
    try {
        // The part file is opened first; if any later step returns or throws, its destructor
        // deletes it.
        xol::PartFile file(xol::FsPath(target));
        if (!file.ok()) {
            finish(xol::ErrorToast);
            return ExportResult::Failed;
        }
        xol::FileExportFooter footer;
        xol::Collected ids;
        xol::DatabaseUse use(*db_); // one use for the whole export: the file is keyed once
        // When use fails, collecting is skipped and ids stays empty, which the next check reports
        // as an error.
        const bool collected = use.ok() && (all ? xol::CollectAll(*db_, ids) : xol::CollectGroups(*db_, groupIds, ids));
        total.store(total.load() + ids.size());
        // Zero ids after a good collect means there is nothing to export (the no-data toast);
        // after a failed collect it is an error.
        if (ids.size() == 0) {
            finish(collected ? std::function<void()>(xol::NoDataToast) : std::function<void()>(xol::ErrorToast));
            return collected ? ExportResult::NothingToExport : ExportResult::Failed;
        }
        UpdateProgressBar();
        // Byte offset of the next record blob; records start at 0 because nothing precedes them in
        // the file.
        std::uint64_t position = 0;
        bool ok = true;
        // Each record is encoded and written, then listed in the footer with its xolId, version,
        // offset, size and tag, and counted in done.
        const auto append = [&](const auto& record, std::string_view tag) {
            const auto blob = xol::EncodeBlob(record);
            if (!blob.ok() || !file.Write(blob.bytes)) return false;
            footer.fragments.items.push_back({record.xolId, record.xolVersion, position,
                                              static_cast<std::uint32_t>(blob.bytes.size()), std::string(tag)});
            position += blob.bytes.size();
            done.store(done.load() + 1);
            UpdateProgressBar();
            return true;
        };
        // In ok = append(...) && ok, append is evaluated first, so later records are still written
        // after a failure, but a failure sticks.
        for (const auto id : ids.groups)
            if (const auto row = xol::ReadGroupRow(*db_, id)) ok = append(*row, xol::kGroupTag) && ok;
        for (const auto id : ids.folders)
            if (const auto row = xol::ReadFolderRow(*db_, id)) ok = append(*row, xol::kFolderTag) && ok;
        for (const auto id : ids.images)
            if (const auto row = xol::ReadImageRow(*db_, id)) ok = append(*row, xol::kImageTag) && ok;
        footer.date = xol::LocalTime("%Y-%m-%d %H:%M:%S");
        const auto footerBlob = xol::EncodeBlob(footer);
        // The footer follows the last record, so position is its offset; the trailer ends the
        // file, and only then is the part file renamed.
        ok = ok && footerBlob.ok() && file.Write(footerBlob.bytes) &&
             file.Write(xol::EncodeTrailer(position, static_cast<std::uint32_t>(footerBlob.bytes.size()))) &&
             file.Commit();
        // A row that could not be read is skipped without counting, leaving done below total, so
        // such an export is reported as failed even when every write worked.
        const bool complete = ok && total.load() != 0 && done.load() == total.load();
        finish(complete ? std::function<void()>([] { xol::Toast(xol::ToastLevel::Success, "success"); })
                        : std::function<void()>(xol::ErrorToast));
        return complete ? ExportResult::Written : ExportResult::Failed;
    } catch (...) {
        xol::WriteLog(xol::LogLevel::Error, std::string_view("saveLoad : export stopped by an exception"));
        finish(xol::ErrorToast);
        return ExportResult::Failed;
    }
}

bool saveLoad::Import(const std::u16string& path) {
    try {
        // The result is kept for LastImportResult; an exception counts as Failed and shows the
        // error toast.
        lastImport_ = ImportBody(path);
    } catch (...) {
        xol::WriteLog(xol::LogLevel::Error, std::string_view("saveLoad : import stopped by an exception"));
        xol::ErrorToast();
        lastImport_ = xol::ImportResult::Failed;
    }
    return lastImport_ == xol::ImportResult::Imported;
}

xol::ImportResult saveLoad::ImportBody(const std::u16string& path) {
    using xol::ImportResult;
    if (!db_) {
        xol::ErrorToast();
        return ImportResult::Failed;
    }
    const auto fsPath = xol::FsPath(path);
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(fsPath, ec);
    // A missing file or a zero-length file is refused before any read.
    if (ec || size == 0) {
        xol::ErrorToast();
        return ImportResult::Failed;
    }
    std::ifstream in(fsPath, std::ios::binary);
    if (!in) {
        xol::ErrorToast();
        return ImportResult::Failed;
    }
    xol::FileExportFooter footer;
    // An unreadable footer shows the error toast and is then treated as empty, so the no-data
    // toast follows it.
    switch (xol::ReadFooter(in, size, footer)) {
    case xol::FooterState::Unreadable:
        xol::ErrorToast();
        footer = {};
        break;
    case xol::FooterState::Empty:
    case xol::FooterState::Read: break;
    }
    if (footer.fragments.items.empty()) {
        xol::NoDataToast();
        return ImportResult::NothingFound;
    }

    // Fragments are split by tag into groups, folders and images; a fragment with any other tag is
    // ignored. The pointers stay valid because footer is not changed afterwards.
    std::vector<const xol::FileExInFragment*> kinds[3];
    for (const auto& fragment : footer.fragments.items) {
        if (fragment.tag == xol::kGroupTag) kinds[0].push_back(&fragment);
        else if (fragment.tag == xol::kFolderTag) kinds[1].push_back(&fragment);
        else if (fragment.tag == xol::kImageTag) kinds[2].push_back(&fragment);
    }
    // Indexed like kinds: 0 groups, 1 folders, 2 images.
    constexpr xol::Table kTables[3] = {xol::Table::Groups, xol::Table::Folders, xol::Table::Images};

    xol::DatabaseUse use(*db_); // one use for the whole import
    if (!use.ok()) {
        xol::ErrorToast();
        return ImportResult::Failed;
    }
    std::vector<const xol::FileExInFragment*> inserts[3], updates[3];
    // No local record, or one with both xolId and version empty, means insert; a different version
    // means update; the same version is skipped.
    for (int k = 0; k < 3; ++k) {
        for (const auto* fragment : kinds[k]) {
            const auto local = xol::FindByXolId(*db_, kTables[k], fragment->xolId);
            if (!local || (local->xolId.empty() && local->xolVersion.empty()))
                inserts[k].push_back(fragment);
            else if (local->xolVersion != fragment->xolVersion)
                updates[k].push_back(fragment);
        }
    }
    bool anything = false;
    for (int k = 0; k < 3; ++k) anything = anything || !inserts[k].empty() || !updates[k].empty();
    // Nothing to insert or update shows a warning and writes nothing.
    if (!anything) {
        xol::Toast(xol::ToastLevel::Warning, "warning", "noModificationNecessaryBecauseDataIdentical");
        return ImportResult::Identical;
    }

    // Options arrive in their stored form and are written unchanged, so export → import → export
    // leaves every record byte-identical.
    constexpr auto kStored = xol::OptionsForm::Stored;
    bool stopped = false;
    {
        xol::Transaction transaction(*db_);
        const auto apply = [&](const xol::FileExInFragment& fragment, int kind, bool update) {
            const auto blob = xol::ReadAt(in, fragment.offset, fragment.size);
            if (!blob) return false;
            // The local row id is looked up at write time; it is 0 when no record is found.
            const auto localId = [&]() -> std::uint32_t {
                const auto local = xol::FindByXolId(*db_, kTables[kind], fragment.xolId);
                return local ? local->id : 0;
            };
            // With a model attached, writes go through it; otherwise they go straight to the
            // database. The write's own result is discarded, so only a failed read or decode stops
            // the import.
            if (kind == 0) {
                XolGroup group;
                if (!xol::DecodeBlob(*blob, group)) return false;
                if (update) {
                    group.id = localId();
                    (void)(model_ ? model_->UpdateXolGroup(group, kStored) : xol::UpdateGroup(*db_, group, kStored));
                } else {
                    (void)(model_ ? model_->AddXolGroup(group, kStored) : xol::InsertGroup(*db_, group, kStored));
                }
            } else if (kind == 1) {
                XolFolder folder;
                if (!xol::DecodeBlob(*blob, folder)) return false;
                if (update) {
                    folder.id = localId();
                    (void)(model_ ? model_->UpdateXolFolder(folder, kStored) : xol::UpdateFolder(*db_, folder, kStored));
                } else {
                    (void)(model_ ? model_->AddXolFolder(folder, kStored) : xol::InsertFolder(*db_, folder, kStored));
                }
            } else {
                XolImage image;
                if (!xol::DecodeBlob(*blob, image)) return false;
                if (update) {
                    image.id = localId();
                    (void)(model_ ? model_->UpdateXolImage(image, kStored) : xol::UpdateImage(*db_, image, kStored));
                } else {
                    (void)(model_ ? model_->AddXolImage(image, kStored) : xol::InsertImage(*db_, image, kStored));
                }
            }
            return true;
        };
        // All inserts are applied before any update. Within each pass, groups come before folders
        // and folders before images; the first failure ends both loops.
        for (int pass = 0; pass < 2 && !stopped; ++pass) {
            for (int k = 0; k < 3 && !stopped; ++k) {
                for (const auto* fragment : (pass == 0 ? inserts : updates)[k]) {
                    if (!apply(*fragment, k, pass == 1)) {
                        stopped = true;
                        break;
                    }
                }
            }
        }
    }
    // A stop shows the error toast and reports Failed, even when some fragments were already
    // applied.
    if (stopped) {
        xol::ErrorToast();
        return ImportResult::Failed;
    }
    xol::Toast(xol::ToastLevel::Success, "success");
    return ImportResult::Imported;
}
