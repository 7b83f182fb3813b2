#include "library/import_plan.h"

#include "core/clean_name.h"
#include "core/text.h"
#include "library/editor_rules.h"
#include "library/options_column.h"

#include <algorithm>
#include <unordered_set>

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

// Where a folder leads once the import is done: to a group `depth` folders up, or nowhere.
enum class Reach : std::uint8_t { Walking, Group, Missing, Cycle };
struct Status {
    Reach reach = Reach::Missing;
    std::size_t depth = 0; // with Reach::Group: 1 for a folder right in its group
    [[nodiscard]] bool Fine() const { return reach == Reach::Group && depth <= kMaxFolderDepth; }
};

struct Link {
    const std::string* groupId;
    const std::string* folderId;
};

// The folders as they will be (the library's, the file's taken over them) and where each leads.
class FolderView {
public:
    explicit FolderView(const std::unordered_set<std::string>& groups) : groups_(groups) {}

    void Set(const std::string& xolId, const std::string& groupId, const std::string& folderId) {
        links_[xolId] = {&groupId, &folderId};
        statuses_.clear();
    }
    void Clear() {
        links_.clear();
        statuses_.clear();
    }
    [[nodiscard]] bool Has(const std::string& xolId) const { return links_.contains(xolId); }

    // Walks up from `xolId` until a folder of known status, a group, a missing parent or a folder
    // met before on this walk (a cycle); every folder on the way gets its status.
    Status StatusOf(const std::string& xolId) {
        std::vector<const std::string*> path;
        const std::string* current = &xolId;
        Status top;
        while (true) {
            if (const auto known = statuses_.find(*current); known != statuses_.end()) {
                top = known->second.reach == Reach::Walking ? Status{Reach::Cycle, 0} : known->second;
                break;
            }
            const auto link = links_.find(*current);
            if (link == links_.end()) {
                top = {Reach::Missing, 0};
                break;
            }
            statuses_[*current] = {Reach::Walking, 0};
            path.push_back(&link->first);
            if (link->second.folderId->empty()) {
                top = groups_.contains(*link->second.groupId) ? Status{Reach::Group, 0} : Status{Reach::Missing, 0};
                break;
            }
            current = link->second.folderId;
        }
        for (std::size_t k = path.size(); k-- > 0;) {
            Status status = top;
            if (top.reach == Reach::Group) status.depth = top.depth + (path.size() - k);
            statuses_[*path[k]] = status;
        }
        return statuses_[xolId];
    }

    // The first folder from `xolId` upwards that `pick` accepts, or null.
    template <class Pick>
    const std::string* FirstUpwards(const std::string& xolId, Pick pick) const {
        std::unordered_set<std::string_view> seen;
        const std::string* current = &xolId;
        while (seen.insert(*current).second) {
            const auto link = links_.find(*current);
            if (link == links_.end()) return nullptr;
            if (pick(link->first)) return &link->first;
            if (link->second.folderId->empty()) return nullptr;
            current = link->second.folderId;
        }
        return nullptr;
    }

private:
    const std::unordered_set<std::string>& groups_;
    std::unordered_map<std::string, Link> links_;
    std::unordered_map<std::string, Status> statuses_;
};

std::string DepthText() { return std::to_string(kMaxFolderDepth); }

class Planner {
public:
    Planner(const LibraryIndex& library, ImportReport& report) : library_(library), report_(report) {
        for (const auto& [xolId, record] : library_.groups) groups_.insert(xolId);
    }

    std::vector<PlannedWrite> Plan(FileRecords& records) {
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

    // What every record must hold before anything else is looked at: ids that are UTF-8 text
    // (they reach JSON output and SQL text columns) and options within their bound.
    bool Sound(RecordKind kind, const XolBase& node, const std::string& groupId = {}, const std::string& folderId = {}) {
        for (const std::string* id : {&node.xolId, &node.xolVersion, &groupId, &folderId}) {
            if (!IsValidUtf8(*id)) {
                Refuse(kind, "with an id that is not valid UTF-8");
                return false;
            }
        }
        if (ReadOptionsColumn(node.options).state == OptionsColumnState::TooLarge) {
            Refuse(kind, "with options larger than " + std::to_string(kOptionsLimit / 1024) + " KiB");
            return false;
        }
        return true;
    }

    bool OneParent(RecordKind kind, const std::string& groupId, const std::string& folderId) {
        if (groupId.empty() || folderId.empty()) return true;
        Refuse(kind, "with two parents (a group and a folder)");
        return false;
    }

    // Plans an insert or an update; nothing when the library holds this very version.
    template <class Record>
    void Take(RecordKind kind, const std::unordered_map<std::string, LocalRecord>& local, const Record& node) {
        const auto found = local.find(node.xolId);
        if (found == local.end()) {
            writes_.push_back({node, false, 0});
        } else if (found->second.xolVersion == node.xolVersion) {
            ++report_.counts[static_cast<std::size_t>(kind)].unchanged;
        } else {
            writes_.push_back({node, true, found->second.id});
        }
    }

    [[nodiscard]] bool Unchanged(const std::unordered_map<std::string, LocalRecord>& local, const XolBase& node) const {
        const auto found = local.find(node.xolId);
        return found != local.end() && found->second.xolVersion == node.xolVersion;
    }

    void PlanGroup(XolGroup& group) {
        if (!Sound(RecordKind::Group, group)) return;
        if (!IsValid(static_cast<const XolBase&>(group)) || !IsValid(group)) {
            Refuse(RecordKind::Group, "with missing or invalid values");
            return;
        }
        if (group.icon.data.size() > kIconLimit) {
            Refuse(RecordKind::Group, "with an icon larger than " + std::to_string(kIconLimit / (1024 * 1024)) + " MiB");
            return;
        }
        if (!CleanName(RecordKind::Group, group)) return;
        groups_.insert(group.xolId);
        Take(RecordKind::Group, library_.groups, group);
    }

    // Folders may come in any order and may move folders of the library: each one taken must
    // lead to a group, within the depth limit, once the import is done. Refusing an update
    // brings the library's own version back, which may change what others lead to: so the
    // check runs again until it refuses nothing more.
    void PlanFolders(std::vector<XolFolder>& folders) {
        std::vector<XolFolder*> taken;
        for (auto& folder : folders) {
            if (!Sound(RecordKind::Folder, folder, folder.groupId, folder.folderId)) continue;
            if (!IsValid(folder)) {
                Refuse(RecordKind::Folder, "with missing or invalid values");
                continue;
            }
            if (!OneParent(RecordKind::Folder, folder.groupId, folder.folderId) || !CleanName(RecordKind::Folder, folder)) continue;
            if (Unchanged(library_.folders, folder)) {
                ++report_.counts[static_cast<std::size_t>(RecordKind::Folder)].unchanged;
                continue;
            }
            taken.push_back(&folder);
        }
        FolderView baseline(groups_);
        for (const auto& [xolId, local] : library_.folders) baseline.Set(xolId, local.groupId, local.folderId);
        for (bool refused = true; refused;) {
            ResetView();
            for (const XolFolder* folder : taken) view_.Set(folder->xolId, folder->groupId, folder->folderId);
            refused = RefuseUnreachable(taken) || RefuseMovesThatStrand(taken, baseline);
        }
        std::stable_sort(taken.begin(), taken.end(), [this](const XolFolder* a, const XolFolder* b) {
            return view_.StatusOf(a->xolId).depth < view_.StatusOf(b->xolId).depth; // parents before children
        });
        for (const XolFolder* folder : taken) Take(RecordKind::Folder, library_.folders, *folder);
    }

    // The library's folders alone in the view.
    void ResetView() {
        view_.Clear();
        for (const auto& [xolId, local] : library_.folders) view_.Set(xolId, local.groupId, local.folderId);
    }

    // Refuses the folders of the file that would lead nowhere, into a cycle or too deep.
    bool RefuseUnreachable(std::vector<XolFolder*>& taken) {
        const auto before = taken.size();
        std::erase_if(taken, [this](const XolFolder* folder) {
            const Status status = view_.StatusOf(folder->xolId);
            if (status.Fine()) return false;
            if (status.reach == Reach::Missing) Refuse(RecordKind::Folder, "whose parent is missing");
            else if (status.reach == Reach::Cycle) Refuse(RecordKind::Folder, "in a cycle of folders (its own ancestor)");
            else Refuse(RecordKind::Folder, "deeper than " + DepthText() + " levels");
            return true;
        });
        return taken.size() != before;
    }

    // A folder of the library that the file does not change may still be moved with its parent:
    // when that would take it out of reach (deeper than the limit), the move is refused.
    bool RefuseMovesThatStrand(std::vector<XolFolder*>& taken, FolderView& baseline) {
        std::unordered_set<std::string_view> moved;
        for (const XolFolder* folder : taken)
            if (library_.folders.contains(folder->xolId)) moved.insert(folder->xolId);
        if (moved.empty()) return false;
        std::unordered_set<std::string_view> blamed;
        for (const auto& [xolId, local] : library_.folders) {
            if (moved.contains(xolId) || view_.StatusOf(xolId).Fine() || !baseline.StatusOf(xolId).Fine()) continue;
            if (const std::string* mover = view_.FirstUpwards(xolId, [&](const std::string& id) { return moved.contains(id); }))
                blamed.insert(*mover);
        }
        std::erase_if(taken, [&](const XolFolder* folder) {
            if (!blamed.contains(folder->xolId)) return false;
            Refuse(RecordKind::Folder, "that would put the folders in it deeper than " + DepthText() + " levels");
            return true;
        });
        return !blamed.empty();
    }

    void PlanTemplate(XolImage& image) {
        if (!Sound(RecordKind::Template, image, image.groupId, image.folderId)) return;
        if (!IsValid(static_cast<const XolBase&>(image)) || !IsKnownFormat(static_cast<std::uint8_t>(image.imageFormat))) {
            Refuse(RecordKind::Template, IsValid(static_cast<const XolBase&>(image)) ? "with an unknown format"
                                                                                     : "with missing or invalid values");
            return;
        }
        if (!IsValid(image)) {
            Refuse(RecordKind::Template, "with a size out of range");
            return;
        }
        if (!OneParent(RecordKind::Template, image.groupId, image.folderId)) return;
        if (image.folderId.empty() ? !groups_.contains(image.groupId) : !view_.Has(image.folderId)) {
            Refuse(RecordKind::Template, "whose parent is missing");
            return;
        }
        if (!image.folderId.empty() && !view_.StatusOf(image.folderId).Fine()) {
            Refuse(RecordKind::Template, "whose folder cannot be reached (a cycle, or deeper than " + DepthText() + " levels)");
            return;
        }
        if (!CleanName(RecordKind::Template, image)) return;
        Take(RecordKind::Template, library_.images, image);
    }

    const LibraryIndex& library_;
    ImportReport& report_;
    std::unordered_set<std::string> groups_; // groups there after the import: the library's and the file's taken
    FolderView view_{groups_};               // folders there after the import
    std::vector<PlannedWrite> writes_;
};

template <class Record>
void CollectDuplicates(const std::vector<Record>& records, std::vector<std::string>& out) {
    std::unordered_set<std::string_view> seen, reported;
    for (const auto& record : records)
        if (!seen.insert(record.xolId).second && reported.insert(record.xolId).second) out.push_back(record.xolId);
}

} // namespace

std::vector<std::string> DuplicateIds(const FileRecords& records) {
    std::vector<std::string> duplicates;
    CollectDuplicates(records.groups, duplicates);
    CollectDuplicates(records.folders, duplicates);
    CollectDuplicates(records.images, duplicates);
    return duplicates;
}

std::vector<PlannedWrite> PlanImport(FileRecords& records, const LibraryIndex& library, ImportReport& report) {
    return Planner(library, report).Plan(records);
}

} // namespace xol
