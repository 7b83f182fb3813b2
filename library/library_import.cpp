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

class ImportPlan {
public:
    ImportPlan(LibraryDatabase& db, ImportReport& report) : db_(db), report_(report) {}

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

    // Decides insert, update or nothing; false when the record needs no write.
    bool Decide(RecordKind kind, const XolBase& node, bool& update) {
        const auto local = FindByXolId(db_, kTables[static_cast<std::size_t>(kind)], node.xolId);
        if (!local || (local->xolId.empty() && local->xolVersion.empty())) {
            update = false;
            return true;
        }
        if (local->xolVersion == node.xolVersion) {
            ++report_.counts[static_cast<std::size_t>(kind)].unchanged;
            return false;
        }
        update = true;
        return true;
    }

private:
    LibraryDatabase& db_;
    ImportReport& report_;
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

ImportReport ImportBody(LibraryDatabase& db, const std::u16string& path) {
    ImportReport report;
    const auto fail = [&report] {
        report.result = ImportResult::Failed;
        report.messages.push_back(ErrorMessage());
        return report;
    };
    const std::filesystem::path fsPath(ToUtf8(path));
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(fsPath, ec);
    if (ec || size == 0) return fail();
    std::ifstream in(fsPath, std::ios::binary);
    if (!in) return fail();
    ExportFileReader reader(in, size);
    FileExportFooter footer;
    if (reader.ReadFooter(footer) == FooterState::Unreadable) {
        report.messages.push_back(ErrorMessage());
        footer = {};
    }
    if (footer.fragments.items.empty()) {
        report.result = ImportResult::NothingFound;
        report.messages.push_back({MessageSeverity::Error, "error", "noDataHaveBeenFound", {}});
        return report;
    }

    DatabaseUse use(db); // one use for the whole import
    if (!use.ok()) return fail();

    // Decode every record first: a blob that cannot be read makes the file unusable as a whole.
    std::vector<XolGroup> groups;
    std::vector<XolFolder> folders;
    std::vector<XolImage> images;
    for (const auto& fragment : footer.fragments.items) {
        const auto blob = reader.ReadBlob(fragment);
        if (!blob) return fail();
        bool decoded = false;
        if (fragment.tag == kGroupTag) decoded = DecodeBlob(*blob, groups.emplace_back());
        else if (fragment.tag == kFolderTag) decoded = DecodeBlob(*blob, folders.emplace_back());
        else if (fragment.tag == kImageTag) decoded = DecodeBlob(*blob, images.emplace_back());
        else decoded = true; // a record kind of a newer writer: not ours to import
        if (!decoded) {
            WriteLog(LogLevel::Error, "ExchangeJob : record " + fragment.xolId + " cannot be decoded");
            return fail();
        }
    }

    ImportPlan plan(db, report);
    std::vector<Planned> writes;
    std::set<std::string> groupIds, folderIds; // parents that will exist after the import
    for (auto& group : groups) {
        if (!IsValid(static_cast<const XolBase&>(group)) || !IsValid(group)) {
            plan.Refuse(RecordKind::Group, "with missing or invalid values");
            continue;
        }
        if (!plan.CleanName(RecordKind::Group, group)) continue;
        groupIds.insert(group.xolId);
        bool update = false;
        if (plan.Decide(RecordKind::Group, group, update)) writes.push_back({group, update});
    }
    const auto parentExists = [&](const std::string& groupId, const std::string& folderId) {
        if (!folderId.empty()) return folderIds.contains(folderId) || plan.ExistsLocally(Table::Folders, folderId);
        return groupIds.contains(groupId) || plan.ExistsLocally(Table::Groups, groupId);
    };
    // Folders may come in any order: take those whose parent is known until no more can be taken.
    std::vector<XolFolder*> waiting;
    for (auto& folder : folders) {
        if (!IsValid(folder)) plan.Refuse(RecordKind::Folder, "with missing or invalid values");
        else if (plan.CleanName(RecordKind::Folder, folder)) waiting.push_back(&folder);
    }
    for (bool progress = true; progress && !waiting.empty();) {
        progress = false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            XolFolder& folder = **it;
            if (!parentExists(folder.groupId, folder.folderId)) {
                ++it;
                continue;
            }
            folderIds.insert(folder.xolId);
            bool update = false;
            if (plan.Decide(RecordKind::Folder, folder, update)) writes.push_back({folder, update});
            it = waiting.erase(it);
            progress = true;
        }
    }
    for (std::size_t i = 0; i < waiting.size(); ++i) plan.Refuse(RecordKind::Folder, "whose parent is missing");
    for (auto& image : images) {
        if (!IsValid(static_cast<const XolBase&>(image)) || !IsKnownFormat(static_cast<std::uint8_t>(image.imageFormat))) {
            plan.Refuse(RecordKind::Template, IsValid(static_cast<const XolBase&>(image)) ? "with an unknown format"
                                                                                         : "with missing or invalid values");
            continue;
        }
        if (!IsValid(image)) {
            plan.Refuse(RecordKind::Template, "with a size out of range");
            continue;
        }
        if (!parentExists(image.groupId, image.folderId)) {
            plan.Refuse(RecordKind::Template, "whose parent is missing");
            continue;
        }
        if (!plan.CleanName(RecordKind::Template, image)) continue;
        bool update = false;
        if (plan.Decide(RecordKind::Template, image, update)) writes.push_back({image, update});
    }

    if (writes.empty()) {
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

    // Inserts first (groups, folders, templates in order), then updates.
    std::stable_partition(writes.begin(), writes.end(), [](const Planned& p) { return !p.update; });
    Transaction transaction(db);
    if (!transaction.active()) return fail();
    std::set<std::string> touched;
    for (auto& planned : writes) {
        const bool written = std::visit(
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
        if (!written) {
            transaction.Rollback();
            report.counts = {};
            return fail();
        }
    }
    // Every group's count, as the tree shows it: an import may add templates to a group that
    // was already there.
    for (const auto& group : LoadGroups(db)) {
        if (!RefreshGroupCount(db, group.xolId)) {
            transaction.Rollback();
            report.counts = {};
            return fail();
        }
        touched.insert(group.xolId);
    }
    if (!transaction.Commit()) {
        report.counts = {};
        return fail();
    }
    report.touchedGroups.assign(touched.begin(), touched.end());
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
