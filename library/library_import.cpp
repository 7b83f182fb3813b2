#include "library/library_import.h"

#include "core/clean_name.h"
#include "core/logger.h"
#include "core/text.h"
#include "library/export_file.h"
#include "library/library_database.h"
#include "library/library_queries.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <variant>

namespace xol {
namespace {

constexpr Table kTables[3] = {Table::Groups, Table::Folders, Table::Images};

// One record of the file, decoded and checked, with what the import will do with it.
struct Planned {
    std::variant<XolGroup, XolFolder, XolImage> record;
    bool update = false;
};

const char* KindName(RecordKind kind) {
    switch (kind) {
    case RecordKind::Group: return "group";
    case RecordKind::Folder: return "folder";
    case RecordKind::Template: return "template";
    }
    return "record";
}

// The records of the file, decoded: only the kinds this release knows.
struct FileRecords {
    std::vector<XolGroup> groups;
    std::vector<XolFolder> folders;
    std::vector<XolImage> images;
};

// Decides what happens to each record: refused (with its reason), left alone, inserted or
// updated. Parents are checked against the records taken so far and the library.
class ImportPlan {
public:
    ImportPlan(LibraryDatabase& db, ImportReport& report) : db_(db), report_(report) {}

    // The writes, groups first, then folders in parent order, then templates.
    std::vector<Planned> Plan(FileRecords& records) {
        for (auto& group : records.groups) PlanGroup(group);
        PlanFolders(records.folders);
        for (auto& image : records.images) PlanTemplate(image);
        return std::move(writes_);
    }

private:
    void Refuse(RecordKind kind, const std::string& why) {
        ++report_.counts[static_cast<std::size_t>(kind)].refused;
        ++report_.reasons[std::string(KindName(kind)) + " " + why];
    }

    // The editors' name rules; false when nothing usable is left.
    bool CleanName(RecordKind kind, XolBase& node) {
        const std::uint8_t limit = kind == RecordKind::Template ? kImageNameLimit : kGroupNameLimit;
        const std::u16string cleaned = cleanName(node.name, true, limit);
        if (cleaned.empty() || cleaned == u"." || cleaned == u"..") {
            Refuse(kind, "without a usable name");
            return false;
        }
        if (cleaned != node.name) {
            ++report_.counts[static_cast<std::size_t>(kind)].renamed;
            ++report_.reasons[std::string(KindName(kind)) + " name adjusted to the name rules"];
            node.name = cleaned;
        }
        return true;
    }

    [[nodiscard]] bool ExistsLocally(Table table, const std::string& xolId) const {
        const auto local = FindByXolId(db_, table, xolId);
        return local && !local->xolId.empty();
    }

    // A parent that will exist after the import: taken from the file or already in the library.
    [[nodiscard]] bool ParentExists(const std::string& groupId, const std::string& folderId) const {
        if (!folderId.empty()) return folderIds_.contains(folderId) || ExistsLocally(Table::Folders, folderId);
        return groupIds_.contains(groupId) || ExistsLocally(Table::Groups, groupId);
    }

    // Plans an insert or an update; nothing when the library holds this very version.
    template <class Record>
    void Take(RecordKind kind, const Record& node) {
        const auto local = FindByXolId(db_, kTables[static_cast<std::size_t>(kind)], node.xolId);
        if (!local || (local->xolId.empty() && local->xolVersion.empty())) {
            writes_.push_back({node, false});
            return;
        }
        if (local->xolVersion == node.xolVersion) {
            ++report_.counts[static_cast<std::size_t>(kind)].unchanged;
            return;
        }
        writes_.push_back({node, true});
    }

    void PlanGroup(XolGroup& group) {
        if (!IsValid(static_cast<const XolBase&>(group)) || !IsValid(group)) {
            Refuse(RecordKind::Group, "with missing or invalid values");
            return;
        }
        if (!CleanName(RecordKind::Group, group)) return;
        groupIds_.insert(group.xolId);
        Take(RecordKind::Group, group);
    }

    // Folders may come in any order: take those whose parent is known until no more can be taken.
    void PlanFolders(std::vector<XolFolder>& folders) {
        std::vector<XolFolder*> waiting;
        for (auto& folder : folders) {
            if (!IsValid(folder)) Refuse(RecordKind::Folder, "with missing or invalid values");
            else if (CleanName(RecordKind::Folder, folder)) waiting.push_back(&folder);
        }
        for (bool progress = true; progress && !waiting.empty();) {
            progress = false;
            for (auto it = waiting.begin(); it != waiting.end();) {
                XolFolder& folder = **it;
                if (!ParentExists(folder.groupId, folder.folderId)) {
                    ++it;
                    continue;
                }
                folderIds_.insert(folder.xolId);
                Take(RecordKind::Folder, folder);
                it = waiting.erase(it);
                progress = true;
            }
        }
        for (std::size_t i = 0; i < waiting.size(); ++i) Refuse(RecordKind::Folder, "whose parent is missing");
    }

    void PlanTemplate(XolImage& image) {
        if (!IsValid(static_cast<const XolBase&>(image)) || !IsKnownFormat(static_cast<std::uint8_t>(image.imageFormat))) {
            Refuse(RecordKind::Template, IsValid(static_cast<const XolBase&>(image)) ? "with an unknown format"
                                                                                     : "with missing or invalid values");
            return;
        }
        if (!IsValid(image)) {
            Refuse(RecordKind::Template, "with a size out of range");
            return;
        }
        if (!ParentExists(image.groupId, image.folderId)) {
            Refuse(RecordKind::Template, "whose parent is missing");
            return;
        }
        if (!CleanName(RecordKind::Template, image)) return;
        Take(RecordKind::Template, image);
    }

    LibraryDatabase& db_;
    ImportReport& report_;
    std::vector<Planned> writes_;
    std::set<std::string> groupIds_, folderIds_; // parents that will exist after the import
};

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
bool WritePlanned(LibraryDatabase& db, Planned& planned, ImportReport& report) {
    return std::visit(
        [&](auto& record) {
            using Record = std::decay_t<decltype(record)>;
            constexpr RecordKind kind = std::is_same_v<Record, XolGroup>    ? RecordKind::Group
                                        : std::is_same_v<Record, XolFolder> ? RecordKind::Folder
                                                                             : RecordKind::Template;
            std::uint32_t localId = 0;
            if (planned.update) {
                const auto local = FindByXolId(db, kTables[static_cast<std::size_t>(kind)], record.xolId);
                localId = local ? local->id : 0;
            }
            if (!Write(db, record, planned.update, localId)) {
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
bool ApplyWrites(LibraryDatabase& db, std::vector<Planned>& writes, ImportReport& report) {
    std::stable_partition(writes.begin(), writes.end(), [](const Planned& p) { return !p.update; });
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

// Nothing to write: the library already holds the file, or every record was refused.
ImportReport& NothingToWrite(ImportReport& report) {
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
    for (const auto& [why, count] : report.reasons)
        WriteLog(LogLevel::Warning, "ExchangeJob : " + std::to_string(count) + " " + why);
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

    std::vector<Planned> writes = ImportPlan(db, report).Plan(records);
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
