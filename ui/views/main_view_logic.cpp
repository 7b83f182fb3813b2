#include "ui/views/main_view_logic.h"

#include "core/logger.h"
#include "core/random_id.h"
#include "core/service_table.h"
#include "core/text.h"
#include "library/library_database.h"

#include <algorithm>
#include <cctype>

namespace xol::ui {
namespace {
MainViewLogic*& CurrentSlot() {
    static MainViewLogic* current = nullptr;
    return current;
}

class SlotAccessOf final : public EditSlotAccess {
public:
    explicit SlotAccessOf(MainViewLogic& logic) : logic_(logic) {}
    std::optional<SlotItem> FilledSlot() const override {
        const EditSlots& s = ProcessEditSlots();
        if (s.group) return SlotItem{SlotKind::Group, s.group->name, s.group->xolId};
        if (s.folder) return SlotItem{SlotKind::Folder, s.folder->name, s.folder->xolId};
        if (s.image) return SlotItem{SlotKind::Template, s.image->name, s.image->xolId};
        return std::nullopt;
    }
    bool Delete(const std::string& kindCode, const std::string& xolId) override {
        if (kindCode == SlotKindCode(SlotKind::Group)) return logic_.Model().DeleteXolGroup(xolId);
        if (kindCode == SlotKindCode(SlotKind::Folder)) return logic_.Model().DeleteXolFolder(xolId);
        if (kindCode == SlotKindCode(SlotKind::Template)) return logic_.Model().DeleteXolImage(xolId);
        return false;
    }
    void ClearSlots() override { ProcessEditSlots().Clear(); }

private:
    MainViewLogic& logic_;
};

xol::RandomGenerator& SharedRandom() {
    if (auto random = xol::Services().random) return *random;
    static xol::RandomGenerator fallback;
    return fallback;
}
} // namespace

MainViewLogic* CurrentMainControl() { return CurrentSlot(); }
void SetCurrentMainControl(MainViewLogic* logic) { CurrentSlot() = logic; }

std::u16string CounterCaption(const CounterEntry& entry) {
    if (entry.format == 0) return u"\u2022";
    std::string upper(entry.label);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return xol::FromUtf8(upper);
}

MainViewLogic::MainViewLogic(std::shared_ptr<LibraryDatabase> db, MainViewSink* sink)
    : db_(std::move(db)), sink_(sink ? sink : &quiet_), model_(db_, this) {}

MainViewLogic::~MainViewLogic() {
    model_.SetListener(nullptr);
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

bool MainViewLogic::Load() { return model_.LoadXolGroups(); }

int MainViewLogic::SelectedIndex() const {
    if (!hasSelection_) return -1;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].xolId == selected_.xolId) return static_cast<int>(i);
    return -1;
}

void MainViewLogic::SelectIndex(int index) {
    const bool has = index >= 0 && static_cast<std::size_t>(index) < groups_.size();
    if (has != hasSelection_) {
        hasSelection_ = has;
        sink_->HeaderSelected(has);
    }
    rightClicked_ = nullptr;
    if (has) {
        selected_ = groups_[static_cast<std::size_t>(index)];
        ClearTree();
        loadingTree_ = true;
        if (!model_.SelectGroup(selected_.xolId)) ClearTree();
        loadingTree_ = false;
    } else {
        selected_ = XolGroup{};
        ClearTree();
        counts_.fill(0);
        for (std::size_t i = 0; i < counts_.size(); ++i) sink_->CounterChanged(i, 0);
    }
    RefreshGenerateButton();
}

void MainViewLogic::ClearTree() {
    rightClicked_ = nullptr;
    root_.reset();
    sink_->TreeReset(nullptr);
}

void MainViewLogic::TreeChanged() {
    if (!root_) return;
    root_->Sort();
    sink_->TreeReset(root_.get());
}

std::uint16_t MainViewLogic::Count(std::string_view label) const {
    for (std::size_t i = 0; i < kCounterEntries.size(); ++i)
        if (kCounterEntries[i].label == label) return counts_[i];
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

bool MainViewLogic::GroupMenu(std::string_view item) {
    if (!hasSelection_ || !HasIdentity(selected_)) {
        xol::ReportError("1KoflN62fSlI");
        return false;
    }
    EditSlots& slots = ProcessEditSlots();
    if (item == "mnEditGroup") {
        slots.groupUnderEdit = selected_;
        sink_->OpenPage("xolGroup");
        return true;
    }
    if (item == "mnExportGroup") {
        if (!xol::Services().exchange) {
            xol::ReportError("1KoflN62fSlI");
            return false;
        }
        sink_->ExportGroup(selected_);
        return true;
    }
    if (item == "mnDeleteGroup") {
        slots.Clear();
        slots.group = selected_;
        sink_->OpenPage("confirmDelete");
        return true;
    }
    return false;
}

void MainViewLogic::SetRightClicked(TreeNode* node) { rightClicked_ = node; }

bool MainViewLogic::TreeMenu(std::string_view item) {
    if (item.empty() || !rightClicked_) {
        xol::ReportError("GP3BPtPvQ3E0");
        return false;
    }
    TreeNode& node = *rightClicked_;
    EditSlots& slots = ProcessEditSlots();
    slots.Clear();
    const bool usable = std::visit(
        [&slots](const auto& record) {
            using T = std::decay_t<decltype(record)>;
            if (!SlotUsable(record)) return false;
            if constexpr (std::is_same_v<T, XolGroup>) slots.group = record;
            else if constexpr (std::is_same_v<T, XolFolder>) slots.folder = record;
            else slots.image = record;
            return true;
        },
        node.record());
    if (!usable) {
        rightClicked_ = nullptr;
        xol::ReportError("TluJVRUPH5Hh");
        return false;
    }
    if (item == "mnAddFolder") {
        sink_->OpenPage("xolFolder");
        return true;
    }
    if (item == "mnAddTemplate") {
        sink_->OpenPage("xolImage_");
        return true;
    }
    if (item == "mnEditFolder" && slots.folder) {
        slots.folderEdit = true;
        sink_->OpenPage("xolFolder");
        return true;
    }
    if (item == "mnDeleteFolder" && slots.folder) {
        slots.group.reset();
        slots.image.reset();
        sink_->OpenPage("confirmDelete");
        return true;
    }
    if (item == "mnEditTemplate" && slots.image) {
        slots.imageEdit = true;
        sink_->OpenPage("xolImage_");
        return true;
    }
    if (item == "mnDuplicateTemplate" && slots.image) return DuplicateTemplate(*slots.image);
    if (item == "mnDeleteTemplate" && slots.image) {
        slots.group.reset();
        slots.folder.reset();
        sink_->OpenPage("confirmDelete");
        return true;
    }
    // an item that does not apply to this kind of node
    slots.Clear();
    xol::ReportError("GP3BPtPvQ3E0");
    return false;
}

bool MainViewLogic::DuplicateTemplate(const XolImage& image) {
    const std::optional<XolImage> copy = model_.DuplicateXolImage(image, SharedRandom());
    if (!copy || copy->xolId == image.xolId || copy->xolVersion == image.xolVersion) return false;
    EditSlots& slots = ProcessEditSlots();
    slots.Clear();
    slots.image = *copy;
    slots.imageEdit = true;
    sink_->OpenPage("xolImage_");
    return true;
}

std::vector<XolImage> MainViewLogic::CheckedTemplates() const {
    if (!root_) return {};
    return root_->CheckedTemplates();
}

std::shared_ptr<EditSlotAccess> MainViewLogic::SlotAccess() { return std::make_shared<SlotAccessOf>(*this); }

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
    if (hasSelection_ && selected < 0) SelectIndex(-1);
}

void MainViewLogic::GroupRemoved(const std::string& xolId) {
    std::erase_if(groups_, [&xolId](const XolGroup& g) { return g.xolId == xolId; });
    const bool wasSelected = hasSelection_ && selected_.xolId == xolId;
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
        if (groups_[i].id != groupRowId) continue;
        groups_[i].childrensCount = count;
        if (hasSelection_ && selected_.xolId == groups_[i].xolId) selected_.childrensCount = count;
        sink_->GroupCountChanged(i, count);
    }
}

void MainViewLogic::TreeLoaded(const xol::LibraryTreeNode& root) {
    root_ = TreeNode::FromLibrary(root);
    root_->SetChangeHook([this](TreeNode& node) { sink_->NodeCheckChanged(node); });
    sink_->TreeReset(root_.get());
}

void MainViewLogic::NodeAdded(const std::string& parentXolId, const xol::LibraryTreeNode& node) {
    if (!root_) return;
    TreeNode* parent = root_->Find(parentXolId);
    if (!parent) return;
    TreeNode& added = parent->AddChild(TreeNode::FromLibrary(node));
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
    if (!root_ || root_->GetXolId() == xolId) return;
    if (rightClicked_ && rightClicked_->Find(xolId)) rightClicked_ = nullptr;
    if (root_->Find(xolId) && root_->RemoveDescendant(xolId)) TreeChanged();
}

void MainViewLogic::FormatCountChanged(std::string_view formatName, std::uint16_t count) {
    for (std::size_t i = 0; i < kCounterEntries.size(); ++i) {
        if (kCounterEntries[i].label != formatName) continue;
        counts_[i] = count;
        sink_->CounterChanged(i, count);
    }
}

} // namespace xol::ui
