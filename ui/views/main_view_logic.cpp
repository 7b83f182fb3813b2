/*
 * Holds the main view's state without a window and turns user actions and library-model callbacks
 * into calls on a MainViewSink. The group list, the selected group and the tree root are kept
 * here. Every change is reported to the sink, which defaults to the do-nothing `quiet_`. User
 * actions (selection, context menus, delete, duplicate) go to the model; its listener callbacks
 * come back here to rebuild the list, the tree and the counters. Ticks are saved per group in
 * `ticks_` when a group is left and restored when its tree loads.
 */
#include "ui/views/main_view_logic.h"

#include "library/image_format.h"
#include "ui/widgets/error_report.h"

#include "core/logger.h"
#include "core/random_id.h"
#include "core/text.h"
#include "library/library_database.h"

#include <algorithm>
#include <cctype>

namespace xol::ui {
namespace {
// One generator per thread, made on first use and reused for every duplicate on that thread.
xol::RandomGenerator& SharedRandom() {
    thread_local xol::RandomGenerator fallback;
    return fallback;
}
} // namespace

const std::array<CounterEntry, kCounterCount>& CounterEntries() {
    // Built once on first call: slot 0 is "all" with format 0, then one slot per format in the
    // order ImageFormatsByLabel yields them, so that sequence must fill exactly kCounterCount - 1
    // slots.
    static const auto entries = [] {
        std::array<CounterEntry, kCounterCount> list{};
        list[0] = {"all", 0};
        std::size_t i = 1;
        for (const auto format : xol::ImageFormatsByLabel())
            list[i++] = {xol::FormatRow(format).name, static_cast<std::uint8_t>(format)};
        return list;
    }();
    return entries;
}

std::u16string CounterCaption(const CounterEntry& entry) {
    if (entry.format == 0) return u"\u2022";
    std::string upper(entry.label);
    // The cast to unsigned char keeps toupper defined for bytes above 127; "avif" becomes "AVIF".
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return xol::FromUtf8(upper);
}

// A null sink falls back to `quiet_`, so `sink_` is never null. `db_` is declared before `model_`,
// so the model is built from the already moved-in database and gets this object as its listener.
MainViewLogic::MainViewLogic(std::shared_ptr<LibraryDatabase> db, MainViewSink* sink, std::shared_ptr<ToastSink> toasts,
                             std::function<bool()> exportAvailable)
    : db_(std::move(db)), sink_(sink ? sink : &quiet_), toasts_(std::move(toasts)),
      exportAvailable_(std::move(exportAvailable)), model_(db_, this) {}

MainViewLogic::~MainViewLogic() {
    // Detaches this listener before the members, the model included, are destroyed.
    model_.SetListener(nullptr);
}

bool MainViewLogic::Load() { return model_.LoadXolGroups(); }

// Looks the selection up by xolId rather than keeping an index, so the answer stays right after
// the list is rebuilt or reordered.
int MainViewLogic::SelectedIndex() const {
    if (!hasSelection_) return -1;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].xolId == selected_.xolId) return static_cast<int>(i);
    return -1;
}

void MainViewLogic::RememberTicks() {
    // Saves only when the shown tree belongs to the selected group, so a tree that failed to load
    // cannot overwrite that group's ticks.
    if (hasSelection_ && root_ && root_->GetXolId() == selected_.xolId) ticks_.Remember(selected_.xolId, root_->CheckedIds());
}

void MainViewLogic::SelectIndex(int index) {
    RememberTicks(); // the group being left keeps its ticks
    // For example, index 3 with two groups, or -1, counts as no selection.
    const bool has = index >= 0 && static_cast<std::size_t>(index) < groups_.size();
    // HeaderSelected is sent only when the selection state flips, not on every switch between
    // groups.
    if (has != hasSelection_) {
        hasSelection_ = has;
        sink_->HeaderSelected(has);
    }
    rightClicked_ = nullptr;
    if (has) {
        selected_ = groups_[static_cast<std::size_t>(index)];
        // The old tree is dropped before the model loads the new one, so TreeLoaded fills an empty
        // root. If SelectGroup fails, the tree is cleared again.
        ClearTree();
        loadingTree_ = true;
        if (!model_.SelectGroup(selected_.xolId)) ClearTree();
        loadingTree_ = false;
    } else {
        selected_ = XolGroup{};
        ClearTree();
        // With no group there is nothing to count, so every counter is reported as 0.
        counts_.fill(0);
        for (std::size_t i = 0; i < counts_.size(); ++i) sink_->CounterChanged(i, 0);
    }
    RefreshGenerateButton();
}

bool MainViewLogic::SelectGroup(const std::string& xolId) {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].xolId != xolId) continue;
        SelectIndex(static_cast<int>(i));
        // Sent after SelectIndex so the list is rebuilt with the selection already set.
        sink_->GroupsReset(groups_, static_cast<int>(i)); // the list shows the selection too
        return true;
    }
    return false;
}

void MainViewLogic::ClearTree() {
    // The right-clicked pointer points into the tree, so it is dropped together with it.
    rightClicked_ = nullptr;
    root_.reset();
    sink_->TreeReset(nullptr);
}

void MainViewLogic::TreeChanged() {
    if (!root_) return;
    root_->Sort();
    sink_->TreeReset(root_.get());
}

// An unknown label returns 0.
std::uint16_t MainViewLogic::Count(std::string_view label) const {
    for (std::size_t i = 0; i < kCounterCount; ++i)
        if (CounterEntries()[i].label == label) return counts_[i];
    return 0;
}

void MainViewLogic::SourceChanged(const std::u16string& path) {
    source_ = path;
    RefreshGenerateButton();
}

void MainViewLogic::RefreshGenerateButton() {
    generateEnabled_ = !source_.empty() && hasSelection_;
    sink_->GenerateEnabled(generateEnabled_);
}

GenerateStep MainViewLogic::NextGenerateStep() const {
    // The order matters: without a source or a group the answer is Refuse, and ticks are only
    // looked at once both are present.
    if (!hasSelection_ || source_.empty()) return GenerateStep::Refuse;
    if (!root_ || root_->CheckedTemplates().empty()) return GenerateStep::NothingTicked;
    if (report_.kind == SourceReport::Kind::StandIn) return GenerateStep::AskStandIn;
    return GenerateStep::PickFolder;
}

bool MainViewLogic::GroupMenu(std::string_view item) {
    // Every menu item needs a selected group that has an identity.
    if (!hasSelection_ || !HasIdentity(selected_)) {
        ReportError(toasts_.get(), "1KoflN62fSlI");
        return false;
    }
    if (item == "mnEditGroup") {
        sink_->OpenPage(EditRequest{EditGroup{selected_}});
        return true;
    }
    if (item == "mnExportGroup") {
        // An empty callback counts as no export job.
        if (!exportAvailable_ || !exportAvailable_()) {
            ReportError(toasts_.get(), "1KoflN62fSlI");
            return false;
        }
        sink_->ExportGroup(selected_);
        return true;
    }
    if (item == "mnDeleteGroup") {
        sink_->OpenPage(DeleteRequest(ItemKind::Group, selected_.name, selected_.xolId));
        return true;
    }
    return false;
}

void MainViewLogic::SetRightClicked(TreeNode* node) { rightClicked_ = node; }

bool MainViewLogic::TreeMenu(std::string_view item) {
    if (item.empty() || !rightClicked_) {
        ReportError(toasts_.get(), "GP3BPtPvQ3E0");
        return false;
    }
    TreeNode& node = *rightClicked_;
    // Checks whichever record kind the node holds. An unusable record also drops the right-click,
    // so a second item needs a new tap.
    const bool usable = std::visit([](const auto& record) { return RecordUsable(record); }, node.record());
    if (!usable) {
        rightClicked_ = nullptr;
        ReportError(toasts_.get(), "TluJVRUPH5Hh");
        return false;
    }
    // the parent of a new folder or template: the group root or a folder
    const auto* group = std::get_if<XolGroup>(&node.record());
    const auto* folder = std::get_if<XolFolder>(&node.record());
    const auto* image = std::get_if<XolImage>(&node.record());
    if (item == "mnAddFolder" && (group || folder)) {
        // Only one parent id is filled: a group node gives {groupId, ""}, a folder node gives {"",
        // folderId}.
        sink_->OpenPage(EditRequest{NewFolder{group ? group->xolId : "", folder ? folder->xolId : ""}});
        return true;
    }
    if (item == "mnAddTemplate" && (group || folder)) {
        sink_->OpenPage(EditRequest{NewTemplate{group ? group->xolId : "", folder ? folder->xolId : ""}});
        return true;
    }
    if (item == "mnEditFolder" && folder) {
        sink_->OpenPage(EditRequest{EditFolder{*folder}});
        return true;
    }
    if (item == "mnDeleteFolder" && folder) {
        sink_->OpenPage(DeleteRequest(ItemKind::Folder, folder->name, folder->xolId));
        return true;
    }
    if (item == "mnEditTemplate" && image) {
        sink_->OpenPage(EditRequest{EditTemplate{*image}});
        return true;
    }
    if (item == "mnDuplicateTemplate" && image) return DuplicateTemplate(*image);
    if (item == "mnDeleteTemplate" && image) {
        sink_->OpenPage(DeleteRequest(ItemKind::Template, image->name, image->xolId));
        return true;
    }
    // an item that does not apply to this kind of node
    ReportError(toasts_.get(), "GP3BPtPvQ3E0");
    return false;
}

bool MainViewLogic::DuplicateTemplate(const XolImage& image) {
    const std::optional<XolImage> copy = model_.DuplicateXolImage(image, SharedRandom());
    // A copy that kept the original's xolId or xolVersion is rejected and no editor opens.
    if (!copy || copy->xolId == image.xolId || copy->xolVersion == image.xolVersion) return false;
    sink_->OpenPage(EditRequest{EditTemplate{*copy}});
    return true;
}

ConfirmDelete MainViewLogic::DeleteRequest(ItemKind kind, const std::u16string& name, const std::string& xolId) {
    DeleteItem item{kind, name, xolId};
    // what goes with a group or folder, counted in the shown tree
    if (TreeNode* node = root_ ? root_->Find(xolId) : nullptr; node && kind != ItemKind::Template) {
        const TreeNode::Contents inside = node->CountInside();
        item.foldersInside = inside.folders;
        item.templatesInside = inside.templates;
    }
    // The callback captures `this`, so the confirmation must run while this view is alive.
    return ConfirmDelete{std::move(item),
                         [this](const std::string& kindCode, const std::string& id) { return Delete(kindCode, id); }};
}

bool MainViewLogic::Delete(const std::string& kindCode, const std::string& xolId) {
    if (kindCode == ItemKindCode(ItemKind::Group)) return model_.DeleteXolGroup(xolId);
    if (kindCode == ItemKindCode(ItemKind::Folder)) return model_.DeleteXolFolder(xolId);
    if (kindCode == ItemKindCode(ItemKind::Template)) return model_.DeleteXolImage(xolId);
    // An unknown kind code deletes nothing.
    return false;
}

std::vector<XolImage> MainViewLogic::CheckedTemplates() const {
    if (!root_) return {};
    return root_->CheckedTemplates();
}

void MainViewLogic::GroupsChanged(const std::vector<XolGroup>& groups) {
    groups_ = groups;
    int selected = -1;
    if (hasSelection_) {
        for (std::size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i].xolId == selected_.xolId) {
                selected = static_cast<int>(i);
                selected_ = groups_[i];
            }
    }
    sink_->GroupsReset(groups_, selected);
    // The selected group vanished from the list, so the selection, tree and counters are cleared.
    if (hasSelection_ && selected < 0) {
        SelectIndex(-1);
        return;
    }
    // an edited selected group: the tree's top row shows its new name at once
    if (root_ && selected >= 0 && root_->IsGroup() && root_->GetXolId() == selected_.xolId &&
        root_->Name() != selected_.name) {
        root_->SetRecord(selected_);
        sink_->TreeReset(root_.get());
    }
}

void MainViewLogic::GroupRemoved(const std::string& xolId) {
    // The removed group's ticks are dropped first.
    ticks_.Forget(xolId);
    std::erase_if(groups_, [&xolId](const XolGroup& g) { return g.xolId == xolId; });
    const bool wasSelected = hasSelection_ && selected_.xolId == xolId;
    // hasSelection_ is cleared before GroupsReset so SelectedIndex yields -1. It also means the
    // following SelectIndex(-1) neither re-saves the forgotten ticks nor sends HeaderSelected
    // twice.
    if (wasSelected) {
        hasSelection_ = false;
        sink_->HeaderSelected(false);
        selected_ = XolGroup{};
    }
    sink_->GroupsReset(groups_, SelectedIndex());
    if (wasSelected) SelectIndex(-1);
}

void MainViewLogic::GroupCountChanged(std::uint32_t groupRowId, std::uint32_t count) {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        // Groups are matched by database row id here, not by xolId.
        if (groups_[i].id != groupRowId) continue;
        groups_[i].childrensCount = count;
        if (hasSelection_ && selected_.xolId == groups_[i].xolId) selected_.childrensCount = count;
        sink_->GroupCountChanged(i, count);
    }
}

void MainViewLogic::TreeLoaded(const xol::LibraryTreeNode& root) {
    root_ = TreeNode::FromLibrary(root);
    root_->RestoreChecked(ticks_.Ticked(root_->GetXolId())); // as the group was last left
    // The hook is attached only after the restore, so the restored ticks are not reported node by
    // node.
    root_->SetChangeHook([this](TreeNode& node) { sink_->NodeCheckChanged(node); });
    sink_->TreeReset(root_.get());
}

void MainViewLogic::NodeAdded(const std::string& parentXolId, const xol::LibraryTreeNode& node) {
    if (!root_) return;
    TreeNode* parent = root_->Find(parentXolId);
    // A parent missing from the shown tree means the node belongs to another group, so it is
    // ignored.
    if (!parent) return;
    TreeNode& added = parent->AddChild(TreeNode::FromLibrary(node));
    // The parent's state is recomputed from the new child up; TreeChanged then re-sorts the tree
    // and resets it in the sink.
    added.RecomputeUp();
    TreeChanged();
}

void MainViewLogic::NodeUpdated(const xol::LibraryTreeNode& node) {
    if (!root_) return;
    if (TreeNode* found = root_->Find(node.xolId())) {
        found->SetRecord(node.record);
        TreeChanged();
    }
}

void MainViewLogic::NodeRemoved(const std::string& xolId) {
    // The root itself is never removed here; removing a group is handled by GroupRemoved.
    if (!root_ || root_->GetXolId() == xolId) return;
    // If the right-clicked node is the removed node or contains it, the pointer would dangle, so
    // it is cleared.
    if (rightClicked_ && rightClicked_->Find(xolId)) rightClicked_ = nullptr;
    if (root_->Find(xolId) && root_->RemoveDescendant(xolId)) TreeChanged();
}

void MainViewLogic::OperationFailed(const xol::UserMessage& message) { ShowMessage(toasts_.get(), message); }

void MainViewLogic::FormatCountChanged(std::string_view formatName, std::uint16_t count) {
    for (std::size_t i = 0; i < kCounterCount; ++i) {
        // Counters are matched by format label; a name with no counter is ignored.
        if (CounterEntries()[i].label != formatName) continue;
        counts_[i] = count;
        sink_->CounterChanged(i, count);
    }
}

} // namespace xol::ui
