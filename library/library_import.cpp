#include "library/library_import.h"

#include "core/logger.h"
#include "core/text.h"
#include "library/exchange_queries.h"
#include "library/export_file.h"
#include "library/import_plan.h"
#include "library/library_database.h"
#include "library/library_queries.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <variant>

namespace xol {
namespace {

const char* KindName(RecordKind kind) {
    switch (kind) {
    case RecordKind::Group: return "group";
    case RecordKind::Folder: return "folder";
    case RecordKind::Template: return "template";
    }
    return "record";
}

template <class Record>
bool Write(LibraryDatabase& db, Record& record, bool update, std::uint32_t localId) {
    constexpr auto kStored = OptionsForm::Stored; // options are written exactly as they arrive
    if constexpr (std::is_same_v<Record, XolGroup>) {
        if (update) {
            record.id = localId;
            return UpdateGroup(db, record, kStored);
        }
        return InsertGroup(db, record, kStored);
    } else if constexpr (std::is_same_v<Record, XolFolder>) {
        if (update) {
            record.id = localId;
            return UpdateFolder(db, record, kStored);
        }
        return InsertFolder(db, record, kStored);
    } else {
        if (update) {
            record.id = localId;
            return UpdateImage(db, record, kStored);
        }
        return InsertImage(db, record, kStored);
    }
}

ImportReport& Failed(ImportReport& report) {
    report.result = ImportResult::Failed;
    report.messages.push_back(ErrorMessage());
    return report;
}

// --- 1. read --------------------------------------------------------------------------------

// The file's list of records; empty (with the error message) when the list cannot be read.
FileExportFooter ReadListing(ExportFileReader& reader, ImportReport& report) {
    FileExportFooter footer;
    if (reader.ReadFooter(footer) == FooterState::Unreadable) {
        report.messages.push_back(ErrorMessage());
        footer = {};
    }
    return footer;
}

// Every record decoded first: a blob that cannot be read makes the file unusable as a whole.
bool DecodeRecords(ExportFileReader& reader, const FileExportFooter& footer, FileRecords& records) {
    for (const auto& fragment : footer.fragments.items) {
        const auto blob = reader.ReadBlob(fragment);
        if (!blob) return false;
        bool decoded = false;
        if (fragment.tag == kGroupTag) decoded = DecodeBlob(*blob, records.groups.emplace_back());
        else if (fragment.tag == kFolderTag) decoded = DecodeBlob(*blob, records.folders.emplace_back());
        else if (fragment.tag == kImageTag) decoded = DecodeBlob(*blob, records.images.emplace_back());
        else decoded = true; // a record kind of a newer writer: not ours to import
        if (!decoded) {
            WriteLog(LogLevel::Error, "ExchangeJob : record " + fragment.xolId + " cannot be decoded");
            return false;
        }
    }
    return true;
}

// --- 3. apply -------------------------------------------------------------------------------

// One planned write, counted; false (logged) when the library refused it.
bool WritePlanned(LibraryDatabase& db, PlannedWrite& planned, ImportReport& report) {
    return std::visit(
        [&](auto& record) {
            using Record = std::decay_t<decltype(record)>;
            constexpr RecordKind kind = std::is_same_v<Record, XolGroup>    ? RecordKind::Group
                                        : std::is_same_v<Record, XolFolder> ? RecordKind::Folder
                                                                             : RecordKind::Template;
            if (!Write(db, record, planned.update, planned.localId)) {
                WriteLog(LogLevel::Error, std::string("ExchangeJob : ") + KindName(kind) + " " + record.xolId +
                                              " could not be written; the import is undone");
                return false;
            }
            auto& counts = report.counts[static_cast<std::size_t>(kind)];
            ++(planned.update ? counts.updated : counts.inserted);
            return true;
        },
        planned.record);
}

// Every write in one transaction, inserts first (groups, folders, templates in order), then
// updates, then every group's count; false (nothing kept, counts cleared) when any step fails.
bool ApplyWrites(LibraryDatabase& db, std::vector<PlannedWrite>& writes, ImportReport& report) {
    std::stable_partition(writes.begin(), writes.end(), [](const PlannedWrite& p) { return !p.update; });
    Transaction transaction(db);
    if (!transaction.active()) return false;
    const auto undo = [&] {
        transaction.Rollback();
        report.counts = {};
        return false;
    };
    for (auto& planned : writes)
        if (!WritePlanned(db, planned, report)) return undo();
    // Every group's count, as the tree shows it: an import may add templates to a group that
    // was already there.
    std::set<std::string> touched;
    for (const auto& group : LoadGroups(db)) {
        if (!RefreshGroupCount(db, group.xolId)) return undo();
        touched.insert(group.xolId);
    }
    if (!transaction.Commit()) {
        report.counts = {};
        return false;
    }
    report.touchedGroups.assign(touched.begin(), touched.end());
    return true;
}

// --- 4. messages ----------------------------------------------------------------------------

ImportReport& NothingFound(ImportReport& report) {
    report.result = ImportResult::NothingFound;
    report.messages.push_back({MessageSeverity::Error, "error", "noDataHaveBeenFound", {}});
    return report;
}

// A file that lists one record twice: which of the two is meant cannot be known, so nothing is
// imported; the message names the ids (the first few).
ImportReport& Duplicated(ImportReport& report, std::vector<std::string> duplicates) {
    report.result = ImportResult::Failed;
    constexpr std::size_t kNamed = 5;
    std::string named;
    for (std::size_t i = 0; i < duplicates.size() && i < kNamed; ++i)
        named += (i == 0 ? " " : ", ") + QuotedValue(duplicates[i], 40);
    if (duplicates.size() > kNamed) named += " and " + std::to_string(duplicates.size() - kNamed) + " more";
    report.messages.push_back({MessageSeverity::Error, "anErrorOccurred", "duplicateRecords", FromUtf8(named)});
    WriteLog(LogLevel::Error, "ExchangeJob : the file lists records twice:" + named);
    report.duplicateIds = std::move(duplicates);
    return report;
}

// The reasons behind the counts, for the log the messages point to.
void LogReasons(const ImportReport& report) {
    for (const auto& [why, count] : report.reasons)
        WriteLog(LogLevel::Warning, "ExchangeJob : " + std::to_string(count) + " " + why);
}

// Nothing to write: the library already holds the file, or every record was refused.
ImportReport& NothingToWrite(ImportReport& report) {
    LogReasons(report);
    if (report.Total(&ImportCounts::refused) == 0) {
        report.result = ImportResult::Identical;
        report.messages.push_back({MessageSeverity::Warning, "warning", "noModificationNecessaryBecauseDataIdentical", {}});
    } else {
        report.result = ImportResult::Failed;
        report.messages.push_back({MessageSeverity::Warning, "warning", "someRecordsWereNotImported",
                                   u" (" + FromUtf8(std::to_string(report.Total(&ImportCounts::refused))) + u")"});
    }
    return report;
}

ImportReport& Imported(ImportReport& report) {
    report.result = ImportResult::Imported;
    report.messages.push_back({MessageSeverity::Success, "success", "", {}});
    if (const auto refused = report.Total(&ImportCounts::refused); refused != 0)
        report.messages.push_back({MessageSeverity::Warning, "warning", "someRecordsWereNotImported",
                                   u" (" + FromUtf8(std::to_string(refused)) + u")"});
    if (const auto renamed = report.Total(&ImportCounts::renamed); renamed != 0)
        report.messages.push_back({MessageSeverity::Warning, "warning", "someNamesWereAdjusted",
                                   u" (" + FromUtf8(std::to_string(renamed)) + u")"});
    LogReasons(report);
    return report;
}

// read → plan → apply → messages.
ImportReport ImportBody(LibraryDatabase& db, const std::u16string& path) {
    ImportReport report;
    const std::filesystem::path fsPath(ToUtf8(path));
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(fsPath, ec);
    if (ec || size == 0) return Failed(report);
    std::ifstream in(fsPath, std::ios::binary);
    if (!in) return Failed(report);
    ExportFileReader reader(in, size);
    const FileExportFooter footer = ReadListing(reader, report);
    if (footer.fragments.items.empty()) return NothingFound(report);

    DatabaseUse use(db); // one use for the whole import
    if (!use.ok()) return Failed(report);
    FileRecords records;
    if (!DecodeRecords(reader, footer, records)) return Failed(report);
    if (auto duplicates = DuplicateIds(records); !duplicates.empty()) return Duplicated(report, std::move(duplicates));
    LibraryIndex library;
    if (!LoadLibraryIndex(db, library)) return Failed(report);

    std::vector<PlannedWrite> writes = PlanImport(records, library, report);
    if (writes.empty()) return NothingToWrite(report);
    if (!ApplyWrites(db, writes, report)) return Failed(report);
    return Imported(report);
}

} // namespace

ImportReport ImportExportFile(LibraryDatabase& db, const std::u16string& path) {
    try {
        return ImportBody(db, path);
    } catch (...) {
        WriteLog(LogLevel::Error, std::string_view("ExchangeJob : import stopped by an exception"));
        ImportReport report;
        report.messages.push_back(ErrorMessage());
        return report;
    }
}

} // namespace xol
