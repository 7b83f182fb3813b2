/*
 * Keeps an in-memory view of the library for the main view: the sorted group list, the selected
 * group, the folder ids shown in its tree and the per-format template counters. Each change goes
 * to the database through the query functions first, and only when that succeeds are the cached
 * state and the LibraryListener updated. Group counts come back the other way: the constructor
 * installs OnGroupCount as the database's count listener, and the destructor removes it. Node
 * events and counters follow the tree chosen by SelectGroup.
 */
#include "library/library_model.h"

#include "core/logger.h"
#include "core/random_id.h"
#include "library/options_column.h"
#include "library/editor_rules.h"
#include "library/library_database.h"

#include <algorithm>

namespace xol {
namespace {

// Call-site codes of the error reports (12 characters each).
constexpr std::string_view kUpdateGroupCode = "Qw3nLr8TzKa1";
constexpr std::string_view kUpdateFolderCode = "Hs5pXe2VbNm7";
constexpr std::string_view kAddImageCode = "Jd9cWq4RtYu6";
constexpr std::string_view kUpdateImageCode = "Fg2kZo7MsLe3";
constexpr std::string_view kCountCode = "Pv8hBn1CxWi5";

// A group's options as the group list carries them: plain bytes, as the list load gives them.
std::string ListedOptions(const std::string& options, OptionsForm form) {
    // Only non-empty options in Stored form are converted; every other form passes unchanged.
    if (form != OptionsForm::Stored || options.empty()) return options;
    return PlainOptions(options);
}

// Works depth first and descends only through folder children, so group → folder A → folder B
// gives [A, B] and templates are skipped.
void CollectFolders(const LibraryTreeNode& node, std::vector<std::string>& out) {
    for (const auto& child : node.children) {
        if (child.kind() == NodeKind::Folder) {
            out.push_back(child.xolId());
            CollectFolders(child, out);
        }
    }
}

} // namespace

// Logs the call-site code, then shows the listener the generic error message.
void LibraryModel::ReportFailure(std::string_view callSiteCode) {
    LogCallSite(callSiteCode);
    if (listener_) listener_->OperationFailed(ErrorMessage());
}

LibraryModel::LibraryModel(std::shared_ptr<xol::LibraryDatabase> db, LibraryListener* listener)
    : db_(std::move(db)), listener_(listener) {
    // The callback captures this; the destructor removes it because the shared database can
    // outlive the model.
    if (db_) db_->SetGroupCountListener([this](std::uint32_t row, std::uint32_t count) { OnGroupCount(row, count); });
}

LibraryModel::~LibraryModel() {
    if (db_) db_->SetGroupCountListener(nullptr);
}

// Runs on the thread of the statement that fired the trigger. Every cached group with that row id
// takes the new count, then the listener is told.
void LibraryModel::OnGroupCount(std::uint32_t groupRowId, std::uint32_t count) {
    for (auto& group : groups_)
        if (group.id == groupRowId) group.childrensCount = count;
    if (listener_) listener_->GroupCountChanged(groupRowId, count);
}

void LibraryModel::Sorted() {
    SortGroups(groups_);
    if (listener_) listener_->GroupsChanged(groups_);
}

bool LibraryModel::LoadXolGroups() {
    if (!db_) return false;
    {
        std::lock_guard lock(libraryLock_);
        // The cache is replaced under the lock; the listener is called after the lock is released.
        groups_ = LoadGroups(*db_);
    }
    if (listener_) listener_->GroupsChanged(groups_);
    return true;
}

std::optional<xol::XolGroup> LibraryModel::FindGroup(const std::string& xolId) const {
    const auto it = std::find_if(groups_.begin(), groups_.end(), [&](const xol::XolGroup& g) { return g.xolId == xolId; });
    if (it == groups_.end()) return std::nullopt;
    return *it;
}

// Reloads the selected group's tree only for its counters. The tree is discarded, and the counters
// are filled into a fresh object before they replace counters_.
void LibraryModel::RecountShown() {
    if (!db_ || selected_.empty()) return;
    const auto group = FindGroup(selected_);
    if (!group) return;
    {
        std::lock_guard lock(libraryLock_);
        FormatCounters counters;
        (void)LoadGroupTree(*db_, *group, &counters);
        counters_ = counters;
    }
    if (!listener_) return;
    for (const auto& row : ImageFormatRows()) listener_->FormatCountChanged(row.name, counters_.of(row.format));
    listener_->FormatCountChanged("all", counters_.all);
}

bool LibraryModel::SelectGroup(const std::string& groupXolId) {
    if (!db_) return false;
    const auto group = FindGroup(groupXolId);
    if (!group) return false;
    LibraryTreeNode root;
    {
        std::lock_guard lock(libraryLock_);
        // Tree, counters, selection and shown folder ids are replaced together under the lock, so
        // Shows matches the loaded tree.
        root = LoadGroupTree(*db_, *group, &counters_);
        selected_ = groupXolId;
        shownFolders_.clear();
        CollectFolders(root, shownFolders_);
    }
    if (listener_) {
        listener_->TreeLoaded(root);
        for (const auto& row : ImageFormatRows()) listener_->FormatCountChanged(row.name, counters_.of(row.format));
        listener_->FormatCountChanged("all", counters_.all);
    }
    return true;
}

// A node is shown when its group is the selected one or its parent folder is in the shown tree.
// With "g1" selected, a folder with no group and parent "f2" counts only when "f2" was collected.
bool LibraryModel::Shows(const std::string& groupId, const std::string& folderId) const {
    if (selected_.empty()) return false;
    if (!groupId.empty() && groupId == selected_) return true;
    return !folderId.empty() && std::find(shownFolders_.begin(), shownFolders_.end(), folderId) != shownFolders_.end();
}

bool LibraryModel::AddXolGroup(xol::XolGroup& group, OptionsForm form) {
    if (!db_ || !InsertGroup(*db_, group, form)) return false;
    groups_.push_back(group);
    // The cached copy carries its options in the plain form the list load gives.
    groups_.back().options = ListedOptions(group.options, form);
    Sorted();
    return true;
}

bool LibraryModel::UpdateXolGroup(const xol::XolGroup& group, OptionsForm form) {
    if (!db_) return false;
    // An update needs valid values and a row id other than 0; otherwise the failure is reported
    // with this call site's code.
    if (!IsValid(group) || group.id == 0) {
        ReportFailure(kUpdateGroupCode);
        return false;
    }
    if (!UpdateGroup(*db_, group, form)) return false;
    for (auto& entry : groups_) {
        if (entry.xolId == group.xolId) {
            entry = group;
            entry.options = ListedOptions(group.options, form);
        }
    }
    Sorted();
    return true;
}

bool LibraryModel::DeleteXolGroup(const std::string& xolId) {
    if (!db_ || !DeleteGroup(*db_, xolId)) return false;
    std::erase_if(groups_, [&](const xol::XolGroup& g) { return g.xolId == xolId; });
    // Deleting the shown group also clears the selection, its folders and its counters.
    if (selected_ == xolId) {
        selected_.clear();
        shownFolders_.clear();
        counters_ = {};
    }
    if (listener_) listener_->GroupRemoved(xolId);
    return true;
}

bool LibraryModel::AddXolFolder(xol::XolFolder& folder, OptionsForm form) {
    if (!db_) return false;
    // Folders nest at most kMaxFolderDepth deep, whoever adds one.
    if (!folder.folderId.empty()) {
        const auto parentDepth = FolderDepth(*db_, folder.folderId);
        if (!parentDepth || !CheckFolderDepth(*parentDepth).empty()) {
            WriteLog(LogLevel::Error, "MainControl : folder " + folder.xolId + " refused: " +
                                          (parentDepth ? CheckFolderDepth(*parentDepth) : std::string("its parent is not in a group")));
            return false;
        }
    }
    if (!InsertFolder(*db_, folder, form)) return false;
    // The new folder is recorded as shown so that its later children are recognised. Its node goes
    // under its parent folder, or under its group when it has no parent folder, and carries no
    // options.
    if (Shows(folder.groupId, folder.folderId)) {
        shownFolders_.push_back(folder.xolId);
        if (listener_) {
            xol::XolFolder shown = folder;
            shown.options.clear();
            listener_->NodeAdded(folder.folderId.empty() ? folder.groupId : folder.folderId, LibraryTreeNode{shown, {}});
        }
    }
    return true;
}

bool LibraryModel::UpdateXolFolder(const xol::XolFolder& folder, OptionsForm form) {
    if (!db_) return false;
    if (!IsValid(folder) || folder.id == 0) {
        ReportFailure(kUpdateFolderCode);
        return false;
    }
    if (!UpdateFolder(*db_, folder, form)) return false;
    if (listener_ && Shows(folder.groupId, folder.folderId)) listener_->NodeUpdated(LibraryTreeNode{folder, {}});
    return true;
}

bool LibraryModel::DeleteXolFolder(const std::string& xolId) {
    if (!db_ || !DeleteFolder(*db_, xolId)) return false;
    // The removal is sent whether or not the node was shown; the selected group's count and the
    // counters are then refreshed.
    if (listener_) listener_->NodeRemoved(xolId);
    if (!selected_.empty()) (void)UpdateGroupChildrensCount(selected_);
    RecountShown();
    return true;
}

// Unlike the update, no row id is required. The node is appended under the group when groupId is
// set, else under the folder, which is the reverse of AddXolFolder's choice.
bool LibraryModel::AddXolImage(xol::XolImage& image, OptionsForm form) {
    if (!db_) return false;
    if (!IsValid(image)) {
        ReportFailure(kAddImageCode);
        return false;
    }
    if (!InsertImage(*db_, image, form)) return false;
    if (!selected_.empty()) {
        if (listener_ && Shows(image.groupId, image.folderId)) {
            // The tree carries a template's options (generation and the editor read them there),
            // in the form the tree load gives them.
            xol::XolImage shown = image;
            if (form == OptionsForm::Stored) shown.options = PlainOptions(shown.options);
            listener_->NodeAdded(image.groupId.empty() ? image.folderId : image.groupId, LibraryTreeNode{shown, {}});
        }
        (void)UpdateGroupChildrensCount(selected_);
    }
    return true;
}

bool LibraryModel::UpdateXolImage(const xol::XolImage& image, OptionsForm form) {
    if (!db_) return false;
    if (!IsValid(image) || image.id == 0) {
        ReportFailure(kUpdateImageCode);
        return false;
    }
    if (!UpdateImage(*db_, image, form)) return false;
    if (listener_ && Shows(image.groupId, image.folderId)) {
        XolImage shown = image;
        if (form == OptionsForm::Stored) shown.options = PlainOptions(shown.options);
        listener_->NodeUpdated(LibraryTreeNode{shown, {}});
    }
    return true;
}

bool LibraryModel::DeleteXolImage(const std::string& xolId) {
    if (!db_ || !DeleteImage(*db_, xolId)) return false;
    if (listener_) listener_->NodeRemoved(xolId);
    if (!selected_.empty()) (void)UpdateGroupChildrensCount(selected_);
    RecountShown();
    return true;
}

bool LibraryModel::UpdateGroupChildrensCount(const std::string& groupXolId) {
    if (!db_) return false;
    if (groupXolId.empty()) {
        ReportFailure(kCountCode);
        return false;
    }
    // When this updates the group's childrensCount column, the schema trigger brings the new count
    // back through OnGroupCount.
    return RefreshGroupCount(*db_, groupXolId);
}

// The copy comes through the archive and gets row id 0 and fresh xolId and xolVersion. It is
// refused if either id matches the original's.
std::optional<xol::XolImage> LibraryModel::DuplicateXolImage(const xol::XolImage& image, RandomGenerator& random) {
    xol::XolImage copy = CopyThroughArchive(image);
    copy.id = 0;
    copy.xolId = random.NewNodeId();
    copy.xolVersion = random.NewNodeId();
    if (copy.xolId == image.xolId || copy.xolVersion == image.xolVersion) return std::nullopt;
    // Added with AddXolImage's default options form, so it is validated and inserted as a new row.
    if (!AddXolImage(copy)) return std::nullopt;
    RecountShown(); // the copy counts at once, whether its editor is then validated or cancelled
    return copy;
}

// Moves one template between format counters in memory, without reading the database. perFormat is
// indexed by the raw format value, only known formats are touched, and a count never goes below 0.
void LibraryModel::UpdateImageFormatCountUi(xol::ImageFormat oldFormat, xol::ImageFormat newFormat) {
    WriteLog(LogLevel::Error, std::string_view("UpdateImageFormatCountUi"));
    const auto oldRaw = static_cast<std::uint8_t>(oldFormat);
    const auto newRaw = static_cast<std::uint8_t>(newFormat);
    if (IsKnownFormat(oldRaw)) {
        if (counters_.perFormat[oldRaw] > 0) --counters_.perFormat[oldRaw];
        if (listener_) listener_->FormatCountChanged(FormatName(oldFormat), counters_.perFormat[oldRaw]);
    }
    if (IsKnownFormat(newRaw)) {
        ++counters_.perFormat[newRaw];
        if (listener_) listener_->FormatCountChanged(FormatName(newFormat), counters_.perFormat[newRaw]);
    }
    // The total is recomputed only when the old raw value is 0 and the new one is not, as the sum
    // of entries from 1 onward; if those hold 2 and 1, all becomes 3. Other changes leave the
    // total as it was.
    if (oldRaw == 0 && newRaw != 0) {
        std::uint16_t sum = 0;
        for (std::size_t i = 1; i < counters_.perFormat.size(); ++i) sum = static_cast<std::uint16_t>(sum + counters_.perFormat[i]);
        counters_.all = sum;
        if (listener_) listener_->FormatCountChanged("all", counters_.all);
    }
}

} // namespace xol
