// The three columns of the main view as they are built (main_view.cpp holds the rest of the
// view), and their restyling when the look changes.
#include "ui/views/main_view.h"

#include "services/format_palette.h"
#include "ui/drop/image_drop_control.h"
#include "ui/look/look.h"
#include "ui/platform/qt_text.h"
#include "ui/shell/main_window.h"
#include "ui/views/badge_delegate.h"
#include "ui/views/column_widths.h"
#include "ui/views/group_delegate.h"
#include "ui/views/template_tree.h"
#include "ui/views/view_style.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/toast_host.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace xol::ui {
namespace {

// The drop zone dims the window around its picker and shows its toasts in the window, in the
// window's language; its previews render on `jobs`.
DropHost DropHostOf(MainWindow& window, xol::JobRunner& jobs) {
    QPointer<MainWindow> w(&window);
    DropHost host;
    host.texts = window.Bindings().texts;
    host.jobs = &jobs;
    host.dim = [w](bool dim) {
        if (w) w->ShowModalOverlay(dim);
    };
    host.toast = [w](ToastRecord toast) {
        if (w) w->Toasts()->Show(std::move(toast));
    };
    return host;
}

// A counter's caption in its format's colour ("all" in the text colour), readable on the look.
QString CounterCaptionStyle(const CounterEntry& entry, const Look& look) {
    const QColor colour = entry.format == 0 ? look.Colours().text : look.Readable(BrushColour(xol::FormatBrush(entry.format, false)));
    return QStringLiteral("color: %1; font-weight: 600; font-size: 8.5pt;").arg(colour.name());
}

} // namespace

QWidget* MainView::BuildGroupColumn() {
    auto* column = new QFrame(this);
    column->setObjectName(QStringLiteral("xolPanel"));
    column->setFixedWidth(SideColumnWidths(0).groups); // its width follows the view's (resizeEvent)
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(10, 12, 10, 10);
    layout->setSpacing(8);
    // the title and "+ Create a group"; the button goes under the title when the column is narrow
    auto* topHost = new QWidget(column);
    auto* top = new FlowLayout(topHost, 8);
    top->setContentsMargins(6, 0, 0, 0);
    groupsTitle_ = new QLabel(topHost);
    groupsTitle_->setObjectName(QStringLiteral("xolSection"));
    newGroup_ = new QPushButton(topHost);
    newGroup_->setObjectName(QStringLiteral("xolNewGroup"));
    newGroup_->setProperty("xolStyle", QStringLiteral("xolButtonStyleBlueSms"));
    newGroup_->setCursor(Qt::PointingHandCursor);
    connect(newGroup_, &QPushButton::clicked, this, [this] { NewGroup(); });
    top->addWidget(groupsTitle_);
    top->addWidget(newGroup_);
    layout->addWidget(topHost);

    groups_ = new QListWidget(column);
    groups_->setObjectName(QStringLiteral("xolGroupList"));
    groups_->setItemDelegate(new GroupDelegate(look_, window_.Texts(), groups_));
    groups_->setMouseTracking(true);
    groups_->setFrameShape(QFrame::NoFrame);
    groups_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    groups_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groups_->setContextMenuPolicy(Qt::CustomContextMenu);
    groups_->viewport()->installEventFilter(this);
    connect(groups_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_) logic_->SelectIndex(row);
        UpdateHeader();
    });
    connect(groups_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& pos) { GroupContextMenu(pos); });
    layout->addWidget(groups_, 1);
    emptyLibrary_ = new QLabel(column);
    emptyLibrary_->setObjectName(QStringLiteral("muted"));
    emptyLibrary_->setWordWrap(true);
    emptyLibrary_->setAlignment(Qt::AlignCenter);
    layout->addWidget(emptyLibrary_);
    // a first start leads somewhere: the presets, one click away
    emptyFromPreset_ = new QPushButton(column);
    emptyFromPreset_->setObjectName(QStringLiteral("xolEmptyFromPreset"));
    emptyFromPreset_->setProperty("xolStyle", QStringLiteral("xolButtonStyleBlueSms"));
    emptyFromPreset_->setCursor(Qt::PointingHandCursor);
    connect(emptyFromPreset_, &QPushButton::clicked, this, [this] { OpenPage(PickPreset{}); });
    layout->addWidget(emptyFromPreset_, 0, Qt::AlignHCenter);
    return column;
}

QWidget* MainView::BuildTreeColumn() {
    auto* column = new QFrame(this);
    column->setObjectName(QStringLiteral("xolPanel"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 14, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(BuildHeader(column));
    layout->addWidget(BuildCounterBar(column));
    layout->addWidget(BuildTreeStack(column), 1);
    return column;
}

QWidget* MainView::BuildHeader(QWidget* column) {
    // the group's icon and names, then its two buttons: beside the names when the column is wide
    // enough, under them when it is not (see resizeEvent)
    header_ = new QWidget(column);
    headerBox_ = new QBoxLayout(QBoxLayout::LeftToRight, header_);
    headerBox_->setContentsMargins(0, 0, 0, 0);
    headerBox_->setSpacing(8);
    auto* titleBlock = new QWidget(header_);
    auto* head = new QHBoxLayout(titleBlock);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    headerIcon_ = new QLabel(titleBlock);
    headerIcon_->setFixedSize(44, 44);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    headerName_ = new ElidedLabel(titleBlock);
    headerName_->setObjectName(QStringLiteral("xolGroupName"));
    headerDescription_ = new ElidedLabel(titleBlock);
    headerDescription_->setObjectName(QStringLiteral("muted"));
    titles->addWidget(headerName_);
    titles->addWidget(headerDescription_);
    head->addWidget(headerIcon_);
    head->addLayout(titles, 1);
    headerButtons_ = new QWidget(header_);
    // side by side, or one under the other where the column is narrower than both
    auto* buttonRow = new FlowLayout(headerButtons_, 8);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    addFolder_ = new QPushButton(headerButtons_);
    addTemplate_ = new QPushButton(headerButtons_);
    for (QPushButton* b : {addFolder_, addTemplate_}) {
        b->setProperty("xolStyle", QStringLiteral("xolButtonStyleGrayBackground"));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // keeps its whole label; the name gives way
        b->setCursor(Qt::PointingHandCursor);
        buttonRow->addWidget(b);
    }
    headerBox_->addWidget(titleBlock, 1);
    headerBox_->addWidget(headerButtons_);
    connect(addFolder_, &QPushButton::clicked, this, [this] { AddAtRoot("mnAddFolder"); });
    connect(addTemplate_, &QPushButton::clicked, this, [this] { AddAtRoot("mnAddTemplate"); });
    headerEffect_ = new QGraphicsOpacityEffect(header_);
    header_->setGraphicsEffect(headerEffect_);
    return header_;
}

QWidget* MainView::BuildCounterBar(QWidget* column) {
    // the format counter bar: wraps onto a second row when the column is narrow
    auto* barHost = new QWidget(column);
    counterBar_ = barHost;
    auto* bar = new FlowLayout(barHost, 4);
    for (std::size_t i = 0; i < kCounterCount; ++i) {
        // a pill that says how many templates of its format the group holds; not a button
        auto* button = new QFrame(barHost);
        button->setObjectName(QStringLiteral("xolCounter"));
        button->setProperty("tag", QString::fromLatin1(CounterEntries()[i].label.data(), CounterEntries()[i].label.size()));
        auto* inner = new QHBoxLayout(button);
        inner->setContentsMargins(8, 0, 8, 0);
        inner->setSpacing(5);
        auto* label = new QLabel(ToQ(CounterCaption(CounterEntries()[i])), button);
        auto* labelEffect = new QGraphicsOpacityEffect(label);
        labelEffect->setOpacity(0.82);
        label->setGraphicsEffect(labelEffect);
        label->setStyleSheet(CounterCaptionStyle(CounterEntries()[i], look_));
        auto* count = new QLabel(QStringLiteral("0"), button);
        count->setObjectName(QStringLiteral("imgCount_") + QString::fromLatin1(CounterEntries()[i].label.data(), CounterEntries()[i].label.size()));
        count->setProperty("xolStyle", QStringLiteral("xolTextBlockNumber"));
        auto* countEffect = new QGraphicsOpacityEffect(count);
        countEffect->setOpacity(0.48);
        count->setGraphicsEffect(countEffect);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        count->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(label);
        inner->addWidget(count);
        // room for three digits in the count's own font, so "PNG 24" is never clipped
        label->ensurePolished();
        count->ensurePolished();
        count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("000")));
        button->setMinimumWidth(label->sizeHint().width() + count->minimumWidth() + inner->spacing() + 16 + 4);
        button->setMinimumHeight(26);
        counters_[i] = button;
        counterCaptions_[i] = label;
        counterLabels_[i] = count;
        bar->addWidget(button);
    }
    return barHost;
}

// "No group selected" or the tree of folders and templates with their badge columns.
QWidget* MainView::BuildTreeStack(QWidget* column) {
    treeStack_ = new QStackedWidget(column);
    noGroup_ = new QLabel(treeStack_);
    noGroup_->setObjectName(QStringLiteral("xolEmptyState"));
    noGroup_->setAlignment(Qt::AlignCenter);
    noGroup_->setWordWrap(true);
    tree_ = new TemplateTree(treeStack_);
    tree_->setObjectName(QStringLiteral("xolTree"));
    tree_->setColumnCount(4); // name, size, format, fit
    tree_->setHeaderHidden(true);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setIndentation(22);
    tree_->setUniformRowHeights(true);
    // names that differ only at their ends ("favicon-16x16", "favicon-32x32") stay apart
    tree_->setTextElideMode(Qt::ElideMiddle);
    tree_->setIconSize(QSize(18, 18));
    tree_->setMouseTracking(true);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    tree_->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    tree_->header()->setSectionResizeMode(3, QHeaderView::Fixed);
    tree_->header()->resizeSection(1, 118);
    tree_->header()->resizeSection(2, 66);
    for (int c = 1; c <= 3; ++c) tree_->setItemDelegateForColumn(c, new BadgeDelegate(look_, tree_));
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) { TreeContextMenu(pos); });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int c) { ItemChanged(item, c); });
    treeStack_->addWidget(noGroup_);
    treeStack_->addWidget(tree_);
    return treeStack_;
}

QWidget* MainView::BuildSourceColumn() {
    auto* column = new QFrame(this);
    column->setObjectName(QStringLiteral("xolPanel"));
    column->setFixedWidth(SideColumnWidths(0).source);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    auto* title = new QLabel(column);
    title->setObjectName(QStringLiteral("xolSection"));
    title->setProperty("key", QStringLiteral("sourceImage"));
    layout->addWidget(title);
    drop_ = new ImageDropControl(window_.Platform(), look_, DropHostOf(window_, jobs_), column);
    drop_->setMinimumHeight(180);
    layout->addWidget(drop_, 1);
    // under the zone: the source's name (elided at its end), its own size and kind, the button
    // that clears it, and for a file that could not be read as a picture the engine's reason
    // the name beside Clear, its size and kind under both (the whole width), then the reason
    auto* sourceLines = new QGridLayout;
    sourceLines->setHorizontalSpacing(8);
    sourceLines->setVerticalSpacing(2);
    sourceName_ = new ElidedLabel(column, Qt::ElideRight);
    sourceName_->setObjectName(QStringLiteral("xolSourceName"));
    sourceDetails_ = new ElidedLabel(column, Qt::ElideRight);
    sourceDetails_->setObjectName(QStringLiteral("muted"));
    clearSource_ = new QPushButton(column);
    clearSource_->setObjectName(QStringLiteral("xolClearSource"));
    clearSource_->setProperty("xolStyle", QStringLiteral("xolButtonStyleGrayBackground"));
    clearSource_->setCursor(Qt::PointingHandCursor);
    clearSource_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sourceReason_ = new QLabel(column);
    sourceReason_->setObjectName(QStringLiteral("xolSourceReason"));
    sourceReason_->setWordWrap(true);
    sourceReason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sourceLines->addWidget(sourceName_, 0, 0);
    sourceLines->addWidget(clearSource_, 0, 1);
    sourceLines->addWidget(sourceDetails_, 1, 0, 1, 2);
    sourceLines->addWidget(sourceReason_, 2, 0, 1, 2);
    sourceLines->setColumnStretch(0, 1);
    layout->addLayout(sourceLines);
    connect(clearSource_, &QPushButton::clicked, this, [this] { drop_->Clear(); });
    connect(drop_, &ImageDropControl::sourceInfoChanged, this, [this] { ShowSource(); });
    generate_ = new QPushButton(column);
    generate_->setObjectName(QStringLiteral("xolGenerate"));
    generate_->setProperty("xolStyle", QStringLiteral("xolButtonStyleBlueBackground"));
    generate_->setCursor(Qt::PointingHandCursor);
    generate_->setMinimumHeight(48);
    generateEffect_ = new QGraphicsOpacityEffect(generate_);
    generate_->setGraphicsEffect(generateEffect_);
    connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
    layout->addWidget(generate_);
    return column;
}

void MainView::ApplyLook() {
    setStyleSheet(ViewStyleSheet(look_));
    for (std::size_t i = 0; i < counterCaptions_.size(); ++i)
        if (counterCaptions_[i]) counterCaptions_[i]->setStyleSheet(CounterCaptionStyle(CounterEntries()[i], look_));
    // the rows' glyphs and the list's icons are drawn in the look's colours
    if (logic_) {
        GroupsReset(logic_->Groups(), logic_->SelectedIndex());
        TreeReset(logic_->Root());
    }
    update();
}

} // namespace xol::ui
