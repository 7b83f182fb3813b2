// MainView: the content of the main window. Groups on the left (icon, name, template
// count), the selected group's header, format counters and template tree with tri-state
// ticks in the middle, the image drop zone and the generate button on the right. The state
// and rules live in MainViewLogic; this widget shows them and turns gestures into calls.
#pragma once

#include "ui/platform/animation.h"
#include "ui/views/main_view_logic.h"

#include <QWidget>

#include <array>
#include <map>
#include <memory>

class QBoxLayout;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QGraphicsOpacityEffect;
class QStackedWidget;

namespace xol {
class GenerationJob;
class JobRunner;
class SettingsAccess;
} // namespace xol

namespace xol::ui {

class ElidedLabel;
class ImageDropControl;
class Look;
class MainWindow;

class MainView : public QWidget, public MainViewSink {
    Q_OBJECT
public:
    // Opens its pages and pickers over `window` and paints with its look; `generation` is the job the
    // generate button starts (none: the button reports an error); the drop zone renders its
    // previews on `jobs`. `settings` keeps each group's ticks across restarts (none: the session only).
    MainView(MainWindow& window, std::shared_ptr<LibraryDatabase> db, std::shared_ptr<GenerationJob> generation,
             xol::JobRunner& jobs, std::shared_ptr<xol::SettingsAccess> settings = nullptr, QWidget* parent = nullptr);
    ~MainView() override;

    [[nodiscard]] MainViewLogic& Logic() { return *logic_; }
    [[nodiscard]] ImageDropControl* Drop() const { return drop_; }
    [[nodiscard]] QListWidget* GroupList() const { return groups_; }
    [[nodiscard]] QPushButton* EmptyLibraryPresetButton() const { return emptyFromPreset_; }
    [[nodiscard]] QTreeWidget* Tree() const { return tree_; }
    [[nodiscard]] QPushButton* GenerateButton() const { return generate_; }
    [[nodiscard]] QPushButton* ClearSourceButton() const { return clearSource_; }
    // The source's name and details under the drop zone, and the reason of a refusal.
    [[nodiscard]] ElidedLabel* SourceNameLabel() const { return sourceName_; }
    [[nodiscard]] ElidedLabel* SourceDetailsLabel() const { return sourceDetails_; }
    [[nodiscard]] QLabel* SourceReasonLabel() const { return sourceReason_; }
    [[nodiscard]] QLabel* CounterLabel(std::size_t entry) const { return counterLabels_[entry]; }
    [[nodiscard]] QTreeWidgetItem* ItemOf(const std::string& xolId) const;

    // The generate button: nothing ticked is said at once; a file-type icon standing in for an
    // unreadable picture asks first; then the folder picker over the dimmed window, then the job.
    void Generate();
    // Where Generate, Clear and the source's lines are, in the window's coordinates: a toast never
    // covers it.
    [[nodiscard]] QRect PrimaryActionArea() const;
    // Selects a group by index (-1 clears), as the list does.
    void SelectGroupIndex(int index);
    void Retranslate();
    // The look changed (dark or light): style sheet, counter colours and row glyphs again.
    void ApplyLook();

    // The window scrolls the view only when it is smaller than the view's minimum size: the
    // rows that wrap (the counters, the header's buttons) follow the width they are given.
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }
    [[nodiscard]] int heightForWidth(int) const override { return -1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The text of a message key in the window's language.
    [[nodiscard]] QString Tr(std::string_view key) const;

    // MainViewSink
    void GroupsReset(const std::vector<XolGroup>& groups, int selected) override;
    void GroupCountChanged(std::size_t index, std::uint32_t count) override;
    void TreeReset(TreeNode* root) override;
    void NodeCheckChanged(TreeNode& node) override;
    void CounterChanged(std::size_t entry, std::uint16_t count) override;
    void HeaderSelected(bool selected) override;
    void GenerateEnabled(bool enabled) override;
    void OpenPage(const PageRequest& request) override;
    void ExportGroup(const XolGroup& group) override;

    QWidget* BuildGroupColumn();
    QWidget* BuildTreeColumn();
    // The tree column's parts: the group's header, the format counter bar, the tree.
    QWidget* BuildHeader(QWidget* column);
    QWidget* BuildCounterBar(QWidget* column);
    QWidget* BuildTreeStack(QWidget* column);
    QWidget* BuildSourceColumn();
    void AddTreeItems(QTreeWidgetItem* parent, TreeNode& node, const std::map<std::string, bool>& expanded);
    void TreeContextMenu(const QPoint& pos);
    void GroupContextMenu(const QPoint& pos);
    void UpdateHeader();
    // The lines under the drop zone from its report.
    void ShowSource();
    // The header's two buttons with their labels, or their glyphs alone where the column is narrow.
    void ShowHeaderButtonLabels(bool labels);
    // The columns' widths and what each shows at the view's width (resizeEvent, a new language).
    void Relayout();
    // Every format counter, or where the column is narrow "all" and the formats in use only.
    void ShowCounters();
    void PickFolderAndGenerate();
    // The widths of the size, format and fit columns for the tree's width and rows.
    void SizeBadgeColumns();
    void UpdateOpacityHeader(float v);
    void UpdateOpacityButtonGenerate(float v);
    void ItemChanged(QTreeWidgetItem* item, int column);
    void NewGroup();
    void AddAtRoot(const char* item);
    // The view's shortcuts and the Tab order in reading order.
    void InstallKeys();
    // Delete or F2 on the focused list or tree: the current group or tree node.
    void ActOnCurrent(bool remove);

    MainWindow& window_;
    const Look& look_;
    std::shared_ptr<GenerationJob> generation_;
    xol::JobRunner& jobs_;
    std::unique_ptr<MainViewLogic> logic_;
    QListWidget* groups_ = nullptr;
    QLabel* emptyLibrary_ = nullptr;
    QPushButton* emptyFromPreset_ = nullptr; // under the empty library's hint: "From a preset…"
    QLabel* groupsTitle_ = nullptr;
    QPushButton* newGroup_ = nullptr;
    QWidget* groupColumn_ = nullptr;
    QWidget* treeColumn_ = nullptr;
    QWidget* sourceColumn_ = nullptr;
    QWidget* header_ = nullptr;
    QBoxLayout* headerBox_ = nullptr;
    QWidget* headerButtons_ = nullptr;
    QLabel* headerIcon_ = nullptr;
    ElidedLabel* headerName_ = nullptr;
    ElidedLabel* headerDescription_ = nullptr;
    QPushButton* addFolder_ = nullptr;
    QPushButton* addTemplate_ = nullptr;
    QGraphicsOpacityEffect* headerEffect_ = nullptr;
    int fullButtonsWidth_ = 0; // both header buttons with their labels, side by side
    QWidget* counterBar_ = nullptr;
    std::array<QFrame*, kCounterCount> counters_{};
    std::array<QLabel*, kCounterCount> counterLabels_{};
    std::array<QLabel*, kCounterCount> counterCaptions_{};
    QStackedWidget* treeStack_ = nullptr;
    QLabel* noGroup_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    ImageDropControl* drop_ = nullptr;
    ElidedLabel* sourceName_ = nullptr;
    ElidedLabel* sourceDetails_ = nullptr;
    QLabel* sourceReason_ = nullptr;
    QPushButton* clearSource_ = nullptr;
    QPushButton* generate_ = nullptr;
    QGraphicsOpacityEffect* generateEffect_ = nullptr;
    std::unique_ptr<PausableAnimation> headerAnimation_;
    std::unique_ptr<PausableAnimation> generateAnimation_;
    std::map<std::string, QTreeWidgetItem*> items_;
    std::string shownGroupId_; // the group whose tree is shown
    bool syncing_ = false;
    bool narrowTree_ = false; // the fit badges show glyphs only
    bool tightTree_ = false;  // the names and formats only; the counters in use only
    std::uint16_t imageChangedId_ = 0;
};

} // namespace xol::ui
