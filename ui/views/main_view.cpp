/*
 * Builds the main view as three columns: groups, template tree and source. Decisions go to
 * MainViewLogic, which is handed this view in the constructor. Methods such as GroupsReset,
 * TreeReset, NodeCheckChanged, CounterChanged and GenerateEnabled bring the widgets in line with
 * the logic's data. The flag syncing_ marks changes the view makes itself, so ItemChanged does not
 * feed them back as user clicks. Tree items carry raw TreeNode pointers. Before acting on one, the
 * code checks it against the current root's lookup. Relayout runs on each resize and each
 * retranslation.
 */
#include "ui/views/main_view.h"

#include "core/constants.h"
#include "core/path_text.h"
#include "generation/generation_job.h"
#include "services/settings_catalogue.h"
#include "ui/drop/image_drop_control.h"
#include "ui/look/look.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/qt_text.h"
#include "ui/shell/export_name.h"
#include "ui/shell/main_window.h"
#include "ui/shell/shell_services.h"
#include "ui/views/badge_delegate.h"
#include "ui/views/column_widths.h"
#include "ui/views/view_roles.h"
#include "ui/views/view_style.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/error_report.h"
#include "ui/widgets/toast_host.h"

#include "ui/views/template_count.h"
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace xol::ui {
namespace {
constexpr int kFitGlyphColumn = 20; // the fit column of a narrow tree: its glyph
constexpr int kTreeRowsShown = 3;   // the fewest tree rows the window keeps in view
constexpr int kTightTree = 300;     // narrower than this, the tree shows the names and formats only

// The fit badge's glyph where the tree is too narrow for its text: crop, compress (pad), ban (off).
char16_t FitGlyph(std::string_view fitKey) {
    // Any key other than the two named ones, including an unknown key, gets the third glyph.
    if (fitKey == "fitCrop") return u'\uF125';
    if (fitKey == "fitPad") return u'\uF066';
    return u'\uF05E';
}

// Uses the group's own icon only when hasDudi is set and the bytes decode. Otherwise it returns a
// glyph tile in the accent colour. Scaling keeps the aspect ratio, so a non-square icon fills side
// only along its longer axis.
QPixmap GroupPixmap(const XolGroup& group, int side) {
    QPixmap icon;
    if (group.hasDudi && !group.icon.data.empty())
        icon.loadFromData(reinterpret_cast<const uchar*>(group.icon.data.data()), static_cast<uint>(group.icon.data.size()));
    if (!icon.isNull()) return icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return GlyphTile(u'\uF187', side, ThemeColour("xolAccent"));
}

QTreeWidgetItem* MakeItem(TreeNode& node, const Look& look, const xol::Translator& texts) {
    auto* item = new QTreeWidgetItem;
    item->setData(0, kIdRole, QString::fromStdString(node.GetXolId()));
    // The item does not own the node. Once the logic replaces its tree, the stored pointer no
    // longer names a live node, which is why readers compare it with Root()->Find.
    item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
    item->setText(0, ToQ(node.Name()));
    item->setToolTip(0, ToQ(node.Name())); // the whole name where the row elides it
    // The flags leave out automatic tristate, so Qt does not propagate ticks. Partial states come
    // only from the node through setCheckState.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, static_cast<Qt::CheckState>(node.IsSelected() == CheckState::Checked   ? Qt::Checked
                                                       : node.IsSelected() == CheckState::Partial ? Qt::PartiallyChecked
                                                                                                   : Qt::Unchecked));
    if (node.IsImage()) {
        item->setIcon(0, QIcon(GlyphTile(u'\uF1C5', 20, look.Colours().templateGlyph, false)));
        item->setText(1, ToQ(node.GetImageSizeSms()));
        item->setText(2, ToQ(node.GetImageFormatSms()));
        // The format number lets BadgeDelegate colour this column's badge from the format palette.
        item->setData(2, kFormatRole, node.FormatNumber());
        item->setText(3, Tr(texts, node.FitKey()));
        item->setToolTip(3, Tr(texts, node.FitKey()));
        // the whole name, and what the badges say where the tree is too narrow for them
        item->setToolTip(0, QStringLiteral("%1\n%2 \u00B7 %3 \u00B7 %4")
                                .arg(ToQ(node.Name()), ToQ(node.GetImageSizeSms()), ToQ(node.GetImageFormatSms()),
                                     Tr(texts, node.FitKey())));
        // BadgeDelegate draws this glyph when the fit column is too narrow for the text.
        item->setData(3, kGlyphRole, static_cast<uint>(FitGlyph(node.FitKey())));
    } else {
        item->setIcon(0, QIcon(GlyphTile(u'\uF07B', 20, look.Colours().folderGlyph, false)));
    }
    return item;
}

Qt::CheckState ToQt(CheckState s) {
    return s == CheckState::Checked ? Qt::Checked : s == CheckState::Partial ? Qt::PartiallyChecked : Qt::Unchecked;
}
} // namespace

MainView::MainView(MainWindow& window, std::shared_ptr<LibraryDatabase> db, std::shared_ptr<GenerationJob> generation,
                   xol::JobRunner& jobs, std::shared_ptr<xol::SettingsAccess> settings, QWidget* parent)
    : QWidget(parent), window_(window), look_(window.CurrentLook()), generation_(std::move(generation)), jobs_(jobs) {
    UiPlatform& platform = window_.Platform();
    setObjectName(QStringLiteral("mainControl"));
    setStyleSheet(ViewStyleSheet(look_));
    QPointer<MainView> self(this);
    // 1. the two animations
    headerAnimation_ = std::make_unique<PausableAnimation>(platform, 60, 320, [self, &platform](float v, float) {
        platform.Post([self, v] {
            if (self) self->UpdateOpacityHeader(v);
        });
    });
    generateAnimation_ = std::make_unique<PausableAnimation>(platform, 60, 320, [self, &platform](float v, float) {
        platform.Post([self, v] {
            if (self) self->UpdateOpacityButtonGenerate(v);
        });
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 16);
    row->setSpacing(10);
    groupColumn_ = BuildGroupColumn();
    treeColumn_ = BuildTreeColumn();
    sourceColumn_ = BuildSourceColumn();
    row->addWidget(groupColumn_);
    row->addWidget(treeColumn_, 1);
    row->addWidget(sourceColumn_);

    // The exchange predicate reads the window through a QPointer, so it answers false once the
    // window is destroyed.
    logic_ = std::make_unique<MainViewLogic>(std::move(db), this, window_.Toasts()->Sink(), [w = QPointer<MainWindow>(&window_)] {
        return w && w->Bindings().exchangeAvailable();
    });
    // Without settings, no tick memory is installed. Reading never stores a missing key, and each
    // write requests a delayed save.
    if (settings) {
        const auto key = xol::settings::kTickedTemplates.key;
        logic_->SetTickMemory(TickMemory([settings, key] { return settings->GetString(key, "", false); },
                                         [settings, key](const std::string& text) { settings->SetString(key, text, true); }));
    }
    // 2. the groups, 3. the drop zone's image-changed signal
    (void)logic_->Load();
    // The lambda reaches logic_, so logic_ has to exist before this connection. The id is kept for
    // the destructor's disconnect.
    imageChangedId_ = drop_->Logic().imageChanged.connect([self](const std::u16string& path) {
        if (self) self->logic_->SourceChanged(path);
    });
    // Both areas start at opacity 0.32, and Generate stays disabled until GenerateEnabled turns it
    // on.
    UpdateOpacityHeader(0.0f);
    UpdateOpacityButtonGenerate(0.0f);
    generate_->setEnabled(false);
    InstallKeys();
    Retranslate();
    ShowSource();
}

void MainView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

// Sizes the side columns, switches the header buttons between labels and glyphs, turns the header
// row into a column when needed, thins the tree and sets the tree column's minimum height. For
// example, at a width of 1200 each side gets 240, while at 600 they get 170 and 190.
void MainView::Relayout() {
    // the side panels grow with the window within their bounds; the tree takes the rest
    SideWidths side = SideColumnWidths(width());
    // never narrower than their texts in this language need
    side.groups = std::max(side.groups, groupColumn_->minimumSizeHint().width());
    side.source = std::max(side.source, sourceColumn_->minimumSizeHint().width());
    groupColumn_->setFixedWidth(side.groups);
    sourceColumn_->setFixedWidth(side.source);
    // the header's buttons go under the names when the tree column cannot hold both in a row
    const int sides = side.groups + side.source;
    const QMargins outer = layout()->contentsMargins();
    const int spacing = 2 * static_cast<QBoxLayout*>(layout())->spacing();
    const QMargins inner = treeColumn_->layout()->contentsMargins();
    // Outer margins take 32, and the two spacings between the three columns take 20. At a width of
    // 1200 with both sides at 240, room is 668 minus the tree column's inner margins.
    const int room = width() - sides - outer.left() - outer.right() - spacing - inner.left() - inner.right();
    // where even both labels side by side do not fit, the buttons show their glyphs (the label
    // stays their tooltip); their width with labels is measured while they show them
    if (!addFolder_->text().isEmpty()) {
        addFolder_->ensurePolished();
        addTemplate_->ensurePolished();
        // Measured only while the labels are showing, because a glyph-only button would report a
        // smaller size. Retranslate zeroes this value and restores the labels so it is measured
        // again.
        fullButtonsWidth_ = addFolder_->sizeHint().width() + 8 + addTemplate_->sizeHint().width();
    }
    ShowHeaderButtonLabels(room >= fullButtonsWidth_);
    // in a row: the icon, room for a readable name, and both buttons whole
    headerButtons_->ensurePolished();
    // Counts the 44-pixel icon, twice the name's minimum width, both whole buttons and the fixed
    // gaps. If room is below this, the header stacks from top to bottom.
    const int inRow = 44 + 8 + headerName_->minimumSizeHint().width() * 2 + headerBox_->spacing() +
                      addFolder_->sizeHint().width() + 8 + addTemplate_->sizeHint().width() + 16;
    const auto direction = room >= inRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (headerBox_->direction() != direction) headerBox_->setDirection(direction);
    // a narrow tree keeps room for its names: slimmer badge columns and indentation; a very
    // narrow one shows only the format beside them (the size and fit stay in the row's tooltip)
    const bool narrow = room < 460;
    tree_->setIndentation(narrow ? 14 : 22);
    tree_->setIconSize(narrow ? QSize(0, 0) : QSize(18, 18)); // folders keep their arrows, templates their badges
    narrowTree_ = narrow;
    tightTree_ = room < kTightTree;
    tree_->header()->setSectionHidden(1, tightTree_);
    tree_->header()->setSectionHidden(3, tightTree_);
    SizeBadgeColumns();
    ShowCounters();
    // the tree column is as tall as its wrapped rows need, with a few rows of tree; a window
    // lower than that scrolls the view rather than squeezing them over each other
    const int between = treeColumn_->layout()->spacing();
    const auto tall = [room](QWidget* w) {
        // Qt returns -1 when a widget has no height-for-width, so the size hint's height is used
        // instead.
        const int h = w->heightForWidth(room);
        return h > 0 ? h : w->sizeHint().height();
    };
    // Reserves 3 × 30 = 90 px for tree rows below the wrapped header and the counter bar.
    treeColumn_->setMinimumHeight(inner.top() + tall(header_) + between + tall(counterBar_) + between + kTreeRowsShown * 30 +
                                  inner.bottom());
}

void MainView::ShowHeaderButtonLabels(bool labels) {
    // Labels are showing exactly when the text is non-empty. Returning early keeps repeated
    // Relayouts from resetting the text and the icons.
    if (labels == !addFolder_->text().isEmpty()) return;
    const QColor glyph = look_.Colours().text;
    addFolder_->setText(labels ? QStringLiteral("+  ") + Tr("folder") : QString());
    addTemplate_->setText(labels ? QStringLiteral("+  ") + Tr("imageTemplate") : QString());
    addFolder_->setIcon(labels ? QIcon() : QIcon(GlyphTile(u'\uF07B', 18, glyph, false)));
    addTemplate_->setIcon(labels ? QIcon() : QIcon(GlyphTile(u'\uF1C5', 18, glyph, false)));
}

// Folder rows have no column 1 text and add a width of 0. In a narrow tree, a widest size text of
// 30 px gives clamp(54, 60, 100) = 60, and one of 90 px gives 100.
void MainView::SizeBadgeColumns() {
    // a narrow tree gives its badge columns only what the shown rows need
    int sizes = 0;
    const QFontMetrics badge(BadgeFont(tree_->font()));
    for (const auto& [id, item] : items_) sizes = std::max(sizes, badge.horizontalAdvance(item->text(1)));
    QHeaderView* header = tree_->header();
    header->resizeSection(1, narrowTree_ ? std::clamp(sizes + 16 + 8, 60, 100) : 118);
    header->resizeSection(2, narrowTree_ ? 54 : 66);
    // In a narrow tree the fit column holds only the glyph, and BadgeDelegate then draws that
    // glyph alone.
    header->resizeSection(3, narrowTree_ ? kFitGlyphColumn : FitColumnWidth(tree_->font(), window_.Texts()));
}

void MainView::InstallKeys() {
    // a shortcut does nothing while a page is up
    const auto add = [this](QKeySequence keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action)] {
            if (!window_.Modal()->IsOpen()) action();
        });
    };
    // Ctrl+N, Ctrl+O and Ctrl+G are the window's File menu items, named there with their keys
    QPointer<MainView> self(this);
    // Each menu callback checks that the view still exists. Generate also requires the button to
    // be enabled, so the menu cannot start what the button refuses.
    window_.OnMenuItem("mnNewGroup", [self] {
        if (self) self->NewGroup();
    });
    window_.OnMenuItem("mnOpenSource", [self] {
        if (self) self->drop_->Choose();
    });
    window_.OnMenuItem("mnGenerate", [self] {
        if (self && self->generate_->isEnabled()) self->Generate();
    });
    window_.SetMenuItemEnabled("mnGenerate", generate_->isEnabled());
    add(QKeySequence(QKeySequence::Paste), [this] { drop_->Paste(); }); // a picture or a path from the clipboard
    add(QKeySequence(Qt::Key_Delete), [this] { ActOnCurrent(true); });
    add(QKeySequence(Qt::Key_F2), [this] { ActOnCurrent(false); });
    // reading order: the groups, then the group's header buttons, the tree, the source, Generate
    QWidget* order[] = {newGroup_, groups_, addFolder_, addTemplate_, tree_, drop_, clearSource_, generate_};
    // Chains eight widgets with seven setTabOrder calls, each from one widget to the next.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

// remove selects the Delete action, and false selects Edit. The target depends on which list holds
// focus. In the group list, the selected group is used. In the tree, the current item's node is
// used, provided the root's lookup of its id returns the same pointer. Group nodes go to the group
// menu. Other nodes first become the right-clicked node, since TreeMenu acts on that one.
void MainView::ActOnCurrent(bool remove) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == groups_ || groups_->isAncestorOf(focused)) {
        if (logic_->HasSelection()) (void)logic_->GroupMenu(remove ? "mnDeleteGroup" : "mnEditGroup");
        return;
    }
    if (focused != tree_ && !tree_->isAncestorOf(focused)) return;
    QTreeWidgetItem* item = tree_->currentItem();
    auto* node = item ? reinterpret_cast<TreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
    if (!node || !logic_->Root() || node != logic_->Root()->Find(node->GetXolId())) return;
    if (node->IsGroup()) {
        (void)logic_->GroupMenu(remove ? "mnDeleteGroup" : "mnEditGroup");
        return;
    }
    logic_->SetRightClicked(node);
    if (node->IsFolder()) (void)logic_->TreeMenu(remove ? "mnDeleteFolder" : "mnEditFolder");
    else (void)logic_->TreeMenu(remove ? "mnDeleteTemplate" : "mnEditTemplate");
}

QString MainView::Tr(std::string_view key) const { return ui::Tr(window_.Texts(), key); }

// Blocks signals first, so clearing the tree emits no check or selection change. The drop zone is
// disconnected, and both animations are stopped before the items go.
MainView::~MainView() {
    // the children go after the state: no selection or check signal may reach it meanwhile
    groups_->blockSignals(true);
    tree_->blockSignals(true);
    drop_->Logic().imageChanged.disconnect(imageChangedId_);
    headerAnimation_.reset();
    generateAnimation_.reset();
    tree_->clear();
}

// Can run before the columns exist, which is why Relayout and TreeReset are guarded. The buttons
// get their labels back and fullButtonsWidth_ is zeroed, so Relayout measures them in the new
// language and may switch back to glyphs.
void MainView::Retranslate() {
    groupsTitle_->setText(Tr("groups").toUpper());
    newGroup_->setText(QStringLiteral("+  ") + Tr("createGroup"));
    emptyLibrary_->setText(Tr("emptyLibrary"));
    emptyFromPreset_->setText(Tr("fromPreset"));
    noGroup_->setText(Tr("noGroupSelected"));
    // with their labels, then measured: narrower than that, they show their glyphs
    addFolder_->setText(QStringLiteral("+  ") + Tr("folder"));
    addTemplate_->setText(QStringLiteral("+  ") + Tr("imageTemplate"));
    addFolder_->setIcon(QIcon());
    addTemplate_->setIcon(QIcon());
    fullButtonsWidth_ = 0; // measured again, in this language
    if (groupColumn_) Relayout();
    addFolder_->setToolTip(Tr("addFolder"));
    addTemplate_->setToolTip(Tr("addImageTemplate"));
    // The source titles are found by their "key" property instead of by a stored member.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->property("key").toString() == QStringLiteral("sourceImage")) l->setText(Tr("file").toUpper());
    generate_->setText(Tr("generate"));
    clearSource_->setText(Tr("clearSource"));
    // The tree is rebuilt because its fit texts and tooltips are fixed into the items when they
    // are made.
    if (logic_) TreeReset(logic_->Root()); // the fit badges in the new language
    drop_->Retranslate();
    UpdateHeader();
}

void MainView::UpdateHeader() {
    const bool has = logic_ && logic_->HasSelection();
    // The empty-library hints appear only when there are no groups at all, not merely when none is
    // selected.
    emptyLibrary_->setVisible(logic_ && logic_->Groups().empty());
    emptyFromPreset_->setVisible(logic_ && logic_->Groups().empty());
    treeStack_->setCurrentWidget(has ? static_cast<QWidget*>(tree_) : noGroup_);
    addFolder_->setEnabled(has);
    addTemplate_->setEnabled(has);
    if (!has) {
        headerIcon_->setPixmap(GlyphTile(u'\uF187', 44, look_.Colours().emptyGlyph));
        headerName_->SetFullText(Tr("pickGroup"));
        headerDescription_->SetFullText(Tr("noGroupSelected"));
        return;
    }
    const XolGroup& g = logic_->SelectedGroup();
    headerIcon_->setPixmap(GroupPixmap(g, 44));
    headerName_->SetFullText(ToQ(g.name));
    // A group without a description shows its template count instead, the same rule the group
    // cards follow.
    headerDescription_->SetFullText(g.description.empty() ? ToQ(TemplateCountText(window_.Texts(), g.childrensCount))
                                                      : ToQ(g.description));
}

void MainView::ShowSource() {
    const SourceReport& report = drop_->Report();
    // The logic hears of the report before the widgets change, so it can use the new source before
    // anything else happens.
    if (logic_) logic_->SourceReported(report);
    const bool any = report.kind != SourceReport::Kind::None;
    sourceName_->SetFullText(ToQ(report.fileName));
    sourceName_->setToolTip(any ? ToQ(drop_->Logic().SourcePath()) : QString());
    sourceDetails_->SetFullText(ToQ(report.Details(window_.Texts())));
    sourceName_->setVisible(any);
    sourceDetails_->setVisible(any && !sourceDetails_->FullText().isEmpty());
    clearSource_->setVisible(any);
    // a refusal says why, in the colour of its kind: the icon stood in (orange) or nothing shows (red)
    sourceReason_->setVisible(report.Refusal());
    sourceReason_->setText(ToQ(report.ReasonText(window_.Texts())));
    sourceReason_->setProperty("refused", report.kind == SourceReport::Kind::Refused);
    // Unpolishing and then polishing makes the style sheet evaluate the new "refused" property.
    // Without it, the label would keep the colour of its previous state.
    sourceReason_->style()->unpolish(sourceReason_);
    sourceReason_->style()->polish(sourceReason_);
}

// Maps progress 0 to 1 onto opacity 0.32 to 1.0; for example, 0.5 gives 0.66.
void MainView::UpdateOpacityHeader(float v) { headerEffect_->setOpacity(0.32 + 0.68 * v); }
void MainView::UpdateOpacityButtonGenerate(float v) { generateEffect_->setOpacity(0.32 + 0.68 * v); }

void MainView::GroupsReset(const std::vector<XolGroup>& groups, int selected) {
    // Set while the list is rebuilt and the row restored, to mark those changes as the view's own.
    // A selected value of -1 leaves no current row.
    syncing_ = true;
    groups_->clear();
    for (const XolGroup& g : groups) {
        auto* item = new QListWidgetItem(ToQ(g.name), groups_);
        item->setData(kIdRole, QString::fromStdString(g.xolId));
        item->setData(kCountRole, g.childrensCount);
        item->setData(Qt::DecorationRole, GroupPixmap(g, 36));
        item->setData(kDescriptionRole, ToQ(g.description));
        // the whole name (elided in the row at narrow sizes) and the description
        item->setToolTip(g.description.empty() ? ToQ(g.name) : ToQ(g.name) + QLatin1Char('\n') + ToQ(g.description));
    }
    groups_->setCurrentRow(selected);
    syncing_ = false;
    UpdateHeader();
}

void MainView::GroupCountChanged(std::size_t index, std::uint32_t count) {
    // An index past the list's end changes nothing except the header refresh.
    if (QListWidgetItem* item = groups_->item(static_cast<int>(index))) item->setData(kCountRole, count);
    UpdateHeader();
}

// Depth first: each item is attached before its children are built. A node whose id was not
// expanded or collapsed before starts expanded.
void MainView::AddTreeItems(QTreeWidgetItem* parent, TreeNode& node, const std::map<std::string, bool>& expanded) {
    for (const auto& child : node.Children()) {
        QTreeWidgetItem* item = MakeItem(*child, look_, window_.Texts());
        parent->addChild(item);
        items_[child->GetXolId()] = item;
        AddTreeItems(item, *child, expanded);
        const auto it = expanded.find(child->GetXolId());
        item->setExpanded(it == expanded.end() ? true : it->second);
    }
}

void MainView::TreeReset(TreeNode* root) {
    std::map<std::string, bool> expanded;
    // Records each node's expansion by id before the items are deleted, so the rebuilt tree opens
    // as it was.
    for (const auto& [id, item] : items_) expanded[id] = item->isExpanded();
    syncing_ = true;
    // clear deletes the items, so items_ must be emptied with it to leave no dangling entries.
    tree_->clear();
    items_.clear();
    if (root) {
        QTreeWidgetItem* top = MakeItem(*root, look_, window_.Texts());
        QFont bold = top->font(0);
        bold.setWeight(QFont::DemiBold);
        top->setFont(0, bold);
        top->setIcon(0, QIcon(GlyphTile(u'\uF187', 20, ThemeColour("xolAccent"), false)));
        tree_->addTopLevelItem(top);
        items_[root->GetXolId()] = top;
        AddTreeItems(top, *root, expanded);
        top->setExpanded(true);
    }
    syncing_ = false;
    // another group starts at its top; the same group, changed, keeps its place
    const std::string shown = root ? root->GetXolId() : std::string();
    // Editing a template in the same group keeps the scroll position; switching to another group,
    // or to none, returns to the top.
    if (shown != shownGroupId_) tree_->scrollToTop();
    shownGroupId_ = shown;
    SizeBadgeColumns();
    UpdateHeader();
}

QTreeWidgetItem* MainView::ItemOf(const std::string& xolId) const {
    const auto it = items_.find(xolId);
    return it == items_.end() ? nullptr : it->second;
}

void MainView::NodeCheckChanged(TreeNode& node) {
    QTreeWidgetItem* item = ItemOf(node.GetXolId());
    if (!item) return;
    // Restores the earlier value instead of clearing it. A call made during another sync therefore
    // does not end that sync early.
    const bool was = syncing_;
    syncing_ = true;
    item->setCheckState(0, ToQt(node.IsSelected()));
    syncing_ = was;
}

void MainView::ItemChanged(QTreeWidgetItem* item, int column) {
    // Ignores changes the view made itself and any change outside the check column, such as item
    // text being set.
    if (syncing_ || column != 0) return;
    auto* node = reinterpret_cast<TreeNode*>(item->data(0, kNodeRole).value<quintptr>());
    if (!node) return;
    // a click on a partly ticked box ticks it
    const CheckState state = item->checkState(0) == Qt::Unchecked ? CheckState::Unchecked : CheckState::Checked;
    // If the node already holds the state, the item is only brought back in line. This happens
    // when Qt's shown state differs from the node's, as after a partial box is clicked.
    if (node->IsSelected() != state) node->SetIsSelected(state);
    else NodeCheckChanged(*node);
    // Saves the ticks after every user change, through the tick memory installed in the
    // constructor.
    logic_->RememberTicks();
}

void MainView::CounterChanged(std::size_t entry, std::uint16_t count) {
    // An entry out of range leaves every label as it is, but visibility is still recomputed.
    if (entry < counterLabels_.size()) counterLabels_[entry]->setText(QString::number(count));
    ShowCounters();
}

void MainView::ShowCounters() {
    // a narrow column keeps its rows for the tree: only the formats the group uses, and "all"
    for (std::size_t i = 0; i < counters_.size(); ++i)
        if (counters_[i]) counters_[i]->setVisible(!tightTree_ || i == 0 || counterLabels_[i]->text() != QStringLiteral("0"));
}

void MainView::HeaderSelected(bool selected) { headerAnimation_->Pulls(selected); }

void MainView::GenerateEnabled(bool enabled) {
    generate_->setEnabled(enabled);
    window_.SetMenuItemEnabled("mnGenerate", enabled);
    generateAnimation_->Pulls(enabled);
}

void MainView::OpenPage(const PageRequest& request) { window_.Open(request); }

void MainView::ExportGroup(const XolGroup& group) {
    // The overlay stays up while the save dialog is open. The callback lowers it whether a file
    // was picked or the dialog was cancelled.
    window_.ShowModalOverlay(true);
    const std::vector<std::string> ids{group.xolId};
    QPointer<MainWindow> window(&window_);
    window_.Platform().PickSaveFile(ExportSuggestedNameNow(), xol::kExportBaseName, [window, ids](PickedPath file) {
        if (!window) return;
        window->ShowModalOverlay(false);
        if (file) window->Bindings().exportSelection(ids, *file);
    });
}

void MainView::SelectGroupIndex(int index) { groups_->setCurrentRow(index); }

void MainView::NewGroup() {
    OpenPage(EditRequest{xol::ui::NewGroup{}});
}

void MainView::AddAtRoot(const char* item) {
    if (!logic_->Root()) return;
    // Marks the root as right-clicked so that the add commands of TreeMenu create the new item at
    // the top of the group.
    logic_->SetRightClicked(logic_->Root());
    (void)logic_->TreeMenu(item);
}

bool MainView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == groups_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && !groups_->itemAt(mouse->position().toPoint())) {
            // a right press beside the entries clears the selection
            groups_->setCurrentRow(-1);
            groups_->clearSelection();
            // Returning true consumes the press, so the list's own handling of it does not run.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainView::GroupContextMenu(const QPoint& pos) {
    QListWidgetItem* item = groups_->itemAt(pos);
    if (!item) return;
    // Making the item under the cursor current means the command acts on the group that was
    // right-clicked.
    groups_->setCurrentItem(item);
    QMenu menu(this);
    const std::pair<const char*, const char*> entries[] = {
        {"mnEditGroup", "editGroup"}, {"mnExportGroup", "exportGroup"}, {"mnDeleteGroup", "deleteGroup"}};
    for (const auto& [name, key] : entries) {
        QAction* action = menu.addAction(Tr(key));
        // The object name carries the menu command, and the text is only its translation.
        action->setObjectName(QString::fromLatin1(name));
    }
    QAction* chosen = menu.exec(groups_->viewport()->mapToGlobal(pos));
    if (chosen) (void)logic_->GroupMenu(chosen->objectName().toStdString());
}

void MainView::TreeContextMenu(const QPoint& pos) {
    QTreeWidgetItem* item = tree_->itemAt(pos);
    if (!item) {
        // Reports with a fixed code and opens no menu when no item is under the cursor.
        ReportError(logic_->Toasts().get(), "JX5thKUH3HD8");
        return;
    }
    auto* node = reinterpret_cast<TreeNode*>(item->data(0, kNodeRole).value<quintptr>());
    if (!node || node != logic_->Root()->Find(node->GetXolId())) {
        ReportError(logic_->Toasts().get(), "sVai2zsYpf30");
        return;
    }
    logic_->SetRightClicked(node);
    QMenu menu(this);
    std::vector<std::pair<const char*, const char*>> entries;
    if (node->IsGroup()) entries = {{"mnAddFolder", "addFolder"}, {"mnAddTemplate", "addImageTemplate"}};
    else if (node->IsFolder())
        entries = {{"mnAddFolder", "addFolder"}, {"mnAddTemplate", "addImageTemplate"}, {"", ""},
                   {"mnEditFolder", "editFolder"}, {"mnDeleteFolder", "deleteFolder"}};
    else
        entries = {{"mnEditTemplate", "editImageTemplate"}, {"mnDuplicateTemplate", "duplicateImageTemplate"}, {"", ""},
                   {"mnDeleteTemplate", "deleteImageTemplate"}};
    for (const auto& [name, key] : entries) {
        if (!*name) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(Tr(key));
        action->setObjectName(QString::fromLatin1(name));
    }
    QAction* chosen = menu.exec(tree_->viewport()->mapToGlobal(pos));
    if (chosen) (void)logic_->TreeMenu(chosen->objectName().toStdString());
}

void MainView::Generate() {
    // Without a generation job the step is always Refuse, so no folder is asked for.
    switch (generation_ ? logic_->NextGenerateStep() : GenerateStep::Refuse) {
    case GenerateStep::Refuse: window_.Toasts()->Show(ErrorToastRecord(window_.Texts())); return;
    case GenerateStep::NothingTicked:
        // said before any folder is asked for
        logic_->Toasts()->ShowToast(ToastLevel::Warning, "warning", "noImageTemplateFound");
        return;
    case GenerateStep::AskStandIn: {
        const SourceReport& source = logic_->Source();
        QString message = Tr("useFileIconMessage");
        // {0} becomes the file name and {1} the reason the source was refused.
        message.replace(QStringLiteral("{0}"), ToQ(source.fileName)).replace(QStringLiteral("{1}"), ToQ(source.ReasonText(window_.Texts())));
        QPointer<MainView> self(this);
        window_.Open(ConfirmAction{FromQ(Tr("useFileIconTitle")), FromQ(message), FromQ(Tr("useFileIcon")), [self] {
                                       if (self) self->PickFolderAndGenerate();
                                   }});
        return;
    }
    case GenerateStep::PickFolder: PickFolderAndGenerate(); return;
    }
}

// Joins the rectangles of the visible source widgets and of Generate, in window coordinates. If
// none is visible, the result is an empty rectangle.
QRect MainView::PrimaryActionArea() const {
    QRect area;
    for (const QWidget* w : {static_cast<const QWidget*>(sourceName_), static_cast<const QWidget*>(sourceDetails_),
                             static_cast<const QWidget*>(sourceReason_), static_cast<const QWidget*>(clearSource_),
                             static_cast<const QWidget*>(generate_)})
        if (w->isVisible()) area |= QRect(w->mapTo(&window_, QPoint(0, 0)), w->size());
    return area;
}

void MainView::PickFolderAndGenerate() {
    // The copy keeps the job alive inside the callback even if the view is destroyed first.
    const auto job = generation_;
    if (!job) return;
    window_.ShowModalOverlay(true);
    QPointer<MainWindow> w(&window_);
    window_.Platform().PickFolder([job, w](PickedPath folder) {
        if (!folder) {
            if (w) w->ShowModalOverlay(false);
            return;
        }
        // the picked name as the file system's bytes (an empty path stops the job: no output folder)
        const xol::GenerationOutcome outcome = job->Start(xol::TextPath(*folder).value_or(std::filesystem::path()));
        // Only a Queued outcome leaves the overlay up; any other outcome lowers it here.
        if (outcome != xol::GenerationOutcome::Queued && w) w->ShowModalOverlay(false);
    });
}

} // namespace xol::ui
