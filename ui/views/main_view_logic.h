// MainViewLogic: the state of the main view without a window: the sorted groups and the
// selection, the template tree of the selected group, the ten format counters, the
// generate-button rule, the group and tree context menus with their record checks (each opens
// its page with a typed request) and duplicate. It listens to the library model; the widget
// implements MainViewSink.
#pragma once

#include "library/library_listener.h"
#include "library/library_model.h"
#include "ui/drop/source_report.h"
#include "ui/modal/page_request.h"
#include "ui/views/record_checks.h"
#include "ui/views/tick_memory.h"
#include "ui/views/tree_node.h"
#include "ui/widgets/toast_sink.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>


namespace xol {
class LibraryDatabase;
} // namespace xol

namespace xol::ui {

// What the widget shows of the state; every call comes on the UI thread.
class MainViewSink {
public:
    virtual ~MainViewSink() = default;
    // The list was rebuilt; `selected` is the index of the selected group or -1.
    virtual void GroupsReset(const std::vector<XolGroup>& /*groups*/, int /*selected*/) {}
    virtual void GroupCountChanged(std::size_t /*index*/, std::uint32_t /*count*/) {}
    // The tree was replaced (null: no group selected) or changed its structure or order.
    virtual void TreeReset(TreeNode* /*root*/) {}
    virtual void NodeCheckChanged(TreeNode& /*node*/) {}
    virtual void CounterChanged(std::size_t /*entry*/, std::uint16_t /*count*/) {}
    virtual void HeaderSelected(bool /*selected*/) {}
    virtual void GenerateEnabled(bool /*enabled*/) {}
    // Opens the modal page the request names.
    virtual void OpenPage(const PageRequest& /*request*/) {}
    // The export of one group (overlay, picker, then the export job).
    virtual void ExportGroup(const XolGroup& /*group*/) {}
};

struct CounterEntry {
    std::string_view label; // "all", "avif", …
    std::uint8_t format;    // 0 counts every template
};
// The counter bar: "all" first, then every format in label order.
inline constexpr std::size_t kCounterCount = xol::kImageFormatCount + 1;
[[nodiscard]] const std::array<CounterEntry, kCounterCount>& CounterEntries();
// The text a counter button shows: the label upper-cased, "•" for "all".
[[nodiscard]] std::u16string CounterCaption(const CounterEntry& entry);

// What the generate button does next: nothing to generate with (the error toast), nothing ticked
// (the warning, before any folder is asked for), a question first (the file-type icon stands in
// for an unreadable picture), or the folder picker.
enum class GenerateStep : std::uint8_t { Refuse, NothingTicked, AskStandIn, PickFolder };

class MainViewLogic final : public xol::LibraryListener {
public:
    // `toasts`: where failures are shown (the window's toast host). `exportAvailable`: whether
    // the export job exists (none: the group export is refused).
    MainViewLogic(std::shared_ptr<LibraryDatabase> db, MainViewSink* sink, std::shared_ptr<ToastSink> toasts,
                  std::function<bool()> exportAvailable = {});
    ~MainViewLogic() override;
    MainViewLogic(const MainViewLogic&) = delete;
    MainViewLogic& operator=(const MainViewLogic&) = delete;

    // Loads the group list.
    bool Load();
    // The list's selection changed (index -1: none).
    void SelectIndex(int index);
    // Selects the group with that identifier, in the list too (a group just made); false when none has it.
    bool SelectGroup(const std::string& xolId);
    [[nodiscard]] int SelectedIndex() const;
    [[nodiscard]] bool HasSelection() const { return hasSelection_; }
    [[nodiscard]] const XolGroup& SelectedGroup() const { return selected_; }
    [[nodiscard]] const std::vector<XolGroup>& Groups() const { return groups_; }
    [[nodiscard]] TreeNode* Root() const { return root_.get(); }
    [[nodiscard]] std::uint16_t Count(std::string_view label) const;

    // The drop zone's image-changed signal: a source path, or empty when it was cleared.
    void SourceChanged(const std::u16string& path);
    [[nodiscard]] const std::u16string& SourcePath() const { return source_; }
    // Recomputes and reports the generate button: a source and a selected group.
    void RefreshGenerateButton();
    [[nodiscard]] bool GenerateEnabled() const { return generateEnabled_; }
    // What the drop zone said about its source (a stand-in is generated only after a question).
    void SourceReported(SourceReport report) { report_ = std::move(report); }
    [[nodiscard]] const SourceReport& Source() const { return report_; }
    [[nodiscard]] GenerateStep NextGenerateStep() const;

    // Group list menu: "mnEditGroup", "mnExportGroup", "mnDeleteGroup".
    bool GroupMenu(std::string_view item);
    // A right tap on a tree node (null: the element or its data could not be had).
    void SetRightClicked(TreeNode* node);
    [[nodiscard]] TreeNode* RightClicked() const { return rightClicked_; }
    // Tree menus: "mnAddFolder", "mnEditFolder", "mnDeleteFolder", "mnAddTemplate",
    // "mnEditTemplate", "mnDuplicateTemplate", "mnDeleteTemplate".
    bool TreeMenu(std::string_view item);
    // Copies the template with new identifiers, adds it, and opens the editor on the copy.
    bool DuplicateTemplate(const XolImage& image);

    // The library operations the editors and the confirmation page call.
    [[nodiscard]] xol::LibraryModel& Model() { return model_; }
    // The ticked templates of the shown tree, in tree order.
    [[nodiscard]] std::vector<XolImage> CheckedTemplates() const;
    // Where each group's ticks are kept (the session only until one is set). A group's tree is
    // shown with its remembered ticks.
    void SetTickMemory(TickMemory memory) { ticks_ = std::move(memory); }
    // Remembers the shown group's ticks (the view calls it after each tick; leaving a group does too).
    void RememberTicks();
    [[nodiscard]] LibraryDatabase& Database() { return *db_; }
    // Where the view's failures are shown; the editors built over this view show theirs there too.
    [[nodiscard]] const std::shared_ptr<ToastSink>& Toasts() const { return toasts_; }

    // DeleteXolGroup / DeleteXolFolder / DeleteXolImage by kind code (the delete confirmation's).
    [[nodiscard]] bool Delete(const std::string& kindCode, const std::string& xolId);

    // LibraryListener
    void GroupsChanged(const std::vector<XolGroup>& groups) override;
    void GroupRemoved(const std::string& xolId) override;
    void GroupCountChanged(std::uint32_t groupRowId, std::uint32_t count) override;
    void TreeLoaded(const xol::LibraryTreeNode& root) override;
    void NodeAdded(const std::string& parentXolId, const xol::LibraryTreeNode& node) override;
    void NodeUpdated(const xol::LibraryTreeNode& node) override;
    void NodeRemoved(const std::string& xolId) override;
    void FormatCountChanged(std::string_view formatName, std::uint16_t count) override;
    void OperationFailed(const xol::UserMessage& message) override;

private:
    void ClearTree();
    void TreeChanged();
    [[nodiscard]] ConfirmDelete DeleteRequest(ItemKind kind, const std::u16string& name, const std::string& xolId);

    std::shared_ptr<LibraryDatabase> db_;
    MainViewSink* sink_;
    MainViewSink quiet_;
    std::shared_ptr<ToastSink> toasts_;
    std::function<bool()> exportAvailable_;
    xol::LibraryModel model_;
    std::vector<XolGroup> groups_;
    XolGroup selected_;
    bool hasSelection_ = false;
    std::unique_ptr<TreeNode> root_;
    TickMemory ticks_;
    TreeNode* rightClicked_ = nullptr;
    std::array<std::uint16_t, kCounterCount> counts_{};
    std::u16string source_;
    SourceReport report_;
    bool generateEnabled_ = false;
    bool loadingTree_ = false;
};

} // namespace xol::ui
