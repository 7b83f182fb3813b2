#include "ui/views/main_view.h"

#include "ui/widgets/error_report.h"

#include "core/constants.h"
#include "core/logger.h"
#include "core/text.h"
#include "core/translator.h"
#include "generation/generation_job.h"
#include "services/format_palette.h"
#include "ui/drop/image_drop_control.h"
#include "ui/shell/icon_font.h"
#include "ui/shell/main_window.h"
#include "ui/shell/export_name.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/qt_text.h"
#include "ui/shell/shell_services.h"
#include "ui/shell/theme.h"
#include "ui/views/view_style.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/toast_host.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace xol::ui {
namespace {
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kCountRole = Qt::UserRole + 2;
constexpr int kNodeRole = Qt::UserRole + 3;
constexpr int kFormatRole = Qt::UserRole + 4;
constexpr int kDescriptionRole = Qt::UserRole + 5;
constexpr int kGlyphRole = Qt::UserRole + 6;
constexpr int kFitGlyphColumn = 20; // the fit column of a narrow tree: its glyph

// The fit badge's glyph where the tree is too narrow for its text: crop, compress (pad), ban (off).
char16_t FitGlyph(std::string_view fitKey) {
    if (fitKey == "fitCrop") return u'\uF125';
    if (fitKey == "fitPad") return u'\uF066';
    return u'\uF05E';
}

QColor BrushColour(const xol::Brush& b) { return QColor(b.r, b.g, b.b, b.a); }

QPixmap GroupPixmap(const XolGroup& group, int side) {
    QPixmap icon;
    if (group.hasDudi && !group.icon.data.empty())
        icon.loadFromData(reinterpret_cast<const uchar*>(group.icon.data.data()), static_cast<uint>(group.icon.data.size()));
    if (!icon.isNull()) return icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return GlyphTile(u'\uF187', side, ThemeColour("xolAccent"));
}

// One group entry: a card with the icon, the name and the template count.
class GroupDelegate final : public QStyledItemDelegate {
public:
    GroupDelegate(const xol::Translator& texts, QObject* parent) : QStyledItemDelegate(parent), texts_(texts) {}
    // as wide as the list gives (names are elided), never wider: no sideways scrolling
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {120, 58}; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(4, 3, -4, -3);
        const bool selected = option.state & QStyle::State_Selected;
        const bool hover = option.state & QStyle::State_MouseOver;
        QPainterPath path;
        path.addRoundedRect(card, 10, 10);
        const ThemeColours& look = Theme();
        QColor fill = selected ? look.cardSelected : hover ? look.cardHover : look.card;
        p->fillPath(path, fill);
        if (selected) {
            p->setPen(QPen(ThemeColour("xolAccent"), 1.2));
            p->drawPath(path);
        }
        const QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
        const QRectF iconRect(card.left() + 9, card.center().y() - 18, 36, 36);
        if (!icon.isNull()) p->drawPixmap(iconRect.toRect(), icon);
        QFont name = option.font;
        name.setPointSizeF(10.5);
        name.setWeight(QFont::DemiBold);
        p->setFont(name);
        p->setPen(look.text);
        const QRectF text(iconRect.right() + 11, card.top() + 8, card.width() - 110, 22);
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(name).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, int(text.width())));
        QFont small = option.font;
        small.setPointSizeF(8.8);
        p->setFont(small);
        p->setPen(look.muted);
        const QString description = index.data(kDescriptionRole).toString();
        const QString second = description.isEmpty()
                                   ? QStringLiteral("%1 %2").arg(index.data(kCountRole).toUInt()).arg(Tr(texts_, "templatesCount"))
                                   : description;
        p->drawText(QRectF(text.left(), text.bottom(), text.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(small).elidedText(second, Qt::ElideRight, int(text.width())));
        // the count as a pill on the right
        const QString count = QString::number(index.data(kCountRole).toUInt());
        QFont pill = option.font;
        pill.setPointSizeF(8.5);
        pill.setWeight(QFont::DemiBold);
        const int w = std::max(26, QFontMetrics(pill).horizontalAdvance(count) + 14);
        const QRectF badge(card.right() - w - 10, card.center().y() - 10, w, 20);
        QPainterPath bp;
        bp.addRoundedRect(badge, 10, 10);
        p->fillPath(bp, selected ? QColor(0x3D, 0x9B, 0xFF, 0x40) : look.badge);
        p->setFont(pill);
        p->setPen(selected ? Readable(QColor(0xCF, 0xE4, 0xFF)) : look.badgeText);
        p->drawText(badge, Qt::AlignCenter, count);
        p->restore();
    }

private:
    const xol::Translator& texts_; // the window's, which outlives the list
};

QFont BadgeFont(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(8.5);
    f.setWeight(QFont::DemiBold);
    return f;
}

// The fit column as wide as its longest text in the current language, with the badge's margins.
int FitColumnWidth(const QFont& base, const xol::Translator& texts) {
    const QFontMetrics metrics(BadgeFont(base));
    int widest = 0;
    for (const char* key : {"fitCrop", "fitPad", "resizeOff"})
        widest = std::max(widest, metrics.horizontalAdvance(Tr(texts, key)));
    return widest + 16 + 8;
}

// The size, format and fit columns of the tree: rounded badges in the palette colours.
class BadgeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear(); // only the selection and hover background; the badge is drawn below
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &plain, p, widget);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QFont f = BadgeFont(option.font);
        // a fit badge too wide for a narrow tree shows its glyph alone (the text is the tooltip)
        if (const QVariant glyph = index.data(kGlyphRole);
            glyph.isValid() && QFontMetrics(f).horizontalAdvance(text) + 16 > option.rect.width() - 4) {
            p->setFont(IconFont(12));
            p->setPen(Theme().badgeText);
            p->drawText(option.rect, Qt::AlignCenter, QString(QChar(NearestGlyph(static_cast<char16_t>(glyph.toUInt())))));
            p->restore();
            return;
        }
        p->setFont(f);
        const int w = QFontMetrics(f).horizontalAdvance(text) + 16;
        const QRectF badge(option.rect.left() + 4, option.rect.center().y() - 10, w, 20);
        QPainterPath path;
        path.addRoundedRect(badge, 6, 6);
        const QVariant format = index.data(kFormatRole);
        if (format.isValid()) {
            const auto n = static_cast<std::uint8_t>(format.toUInt());
            p->fillPath(path, BrushColour(xol::FormatBrush(n, true)));
            p->setPen(Readable(BrushColour(xol::FormatBrush(n, false))));
        } else {
            p->fillPath(path, Theme().badge);
            p->setPen(Theme().badgeText);
        }
        p->drawText(badge, Qt::AlignCenter, text);
        p->restore();
    }
};

QTreeWidgetItem* MakeItem(TreeNode& node, const xol::Translator& texts) {
    auto* item = new QTreeWidgetItem;
    item->setData(0, kIdRole, QString::fromStdString(node.GetXolId()));
    item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
    item->setText(0, ToQ(node.Name()));
    item->setToolTip(0, ToQ(node.Name())); // the whole name where the row elides it
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, static_cast<Qt::CheckState>(node.IsSelected() == CheckState::Checked   ? Qt::Checked
                                                       : node.IsSelected() == CheckState::Partial ? Qt::PartiallyChecked
                                                                                                   : Qt::Unchecked));
    if (node.IsImage()) {
        item->setIcon(0, QIcon(GlyphTile(u'\uF1C5', 20, Theme().templateGlyph, false)));
        item->setText(1, ToQ(node.GetImageSizeSms()));
        item->setText(2, ToQ(node.GetImageFormatSms()));
        item->setData(2, kFormatRole, node.FormatNumber());
        item->setText(3, Tr(texts, node.FitKey()));
        item->setToolTip(3, Tr(texts, node.FitKey()));
        item->setData(3, kGlyphRole, static_cast<uint>(FitGlyph(node.FitKey())));
    } else {
        item->setIcon(0, QIcon(GlyphTile(u'\uF07B', 20, Theme().folderGlyph, false)));
    }
    return item;
}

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
QString CounterCaptionStyle(const CounterEntry& entry) {
    const QColor colour = entry.format == 0 ? Theme().text : Readable(BrushColour(xol::FormatBrush(entry.format, false)));
    return QStringLiteral("color: %1; font-weight: 600; font-size: 8.5pt;").arg(colour.name());
}

Qt::CheckState ToQt(CheckState s) {
    return s == CheckState::Checked ? Qt::Checked : s == CheckState::Partial ? Qt::PartiallyChecked : Qt::Unchecked;
}
} // namespace

MainView::MainView(MainWindow& window, std::shared_ptr<LibraryDatabase> db, std::shared_ptr<GenerationJob> generation,
                   xol::JobRunner& jobs, QWidget* parent)
    : QWidget(parent), window_(window), generation_(std::move(generation)), jobs_(jobs) {
    UiPlatform& platform = window_.Platform();
    setObjectName(QStringLiteral("mainControl"));
    setStyleSheet(ViewStyleSheet());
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

    logic_ = std::make_unique<MainViewLogic>(std::move(db), this, window_.Toasts()->Sink(), [w = QPointer<MainWindow>(&window_)] {
        return w && w->Bindings().exchangeAvailable();
    });
    // 2. the groups, 3. the drop zone's image-changed signal
    (void)logic_->Load();
    imageChangedId_ = drop_->Logic().imageChanged.connect([self](const std::u16string& path) {
        if (self) self->logic_->SourceChanged(path);
    });
    UpdateOpacityHeader(0.0f);
    UpdateOpacityButtonGenerate(0.0f);
    generate_->setEnabled(false);
    InstallKeys();
    Retranslate();
}

void MainView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // the header's buttons go under the names when the tree column cannot hold both in a row
    const int sides = groupColumn_->minimumWidth() + sourceColumn_->minimumWidth();
    const QMargins outer = layout()->contentsMargins();
    const int spacing = 2 * static_cast<QBoxLayout*>(layout())->spacing();
    const QMargins inner = treeColumn_->layout()->contentsMargins();
    const int room = width() - sides - outer.left() - outer.right() - spacing - inner.left() - inner.right();
    // in a row: the icon, room for a readable name, and both buttons whole
    headerButtons_->ensurePolished();
    const int inRow = 44 + 8 + headerName_->minimumSizeHint().width() * 2 + headerBox_->spacing() +
                      addFolder_->sizeHint().width() + 8 + addTemplate_->sizeHint().width() + 16;
    const auto direction = room >= inRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (headerBox_->direction() != direction) headerBox_->setDirection(direction);
    // a narrow tree keeps room for its names: slimmer badge columns and indentation
    const bool narrow = room < 460;
    tree_->setIndentation(narrow ? 14 : 22);
    narrowTree_ = narrow;
    SizeBadgeColumns();
}

void MainView::SizeBadgeColumns() {
    // a narrow tree gives its badge columns only what the shown rows need
    int sizes = 0;
    const QFontMetrics badge(BadgeFont(tree_->font()));
    for (const auto& [id, item] : items_) sizes = std::max(sizes, badge.horizontalAdvance(item->text(1)));
    QHeaderView* header = tree_->header();
    header->resizeSection(1, narrowTree_ ? std::clamp(sizes + 16 + 8, 60, 100) : 118);
    header->resizeSection(2, narrowTree_ ? 54 : 66);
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
    add(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { drop_->Choose(); });
    add(QKeySequence(QKeySequence::Paste), [this] { drop_->Paste(); }); // a picture or a path from the clipboard
    add(QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
        if (generate_->isEnabled()) Generate();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewGroup(); });
    add(QKeySequence(Qt::Key_Delete), [this] { ActOnCurrent(true); });
    add(QKeySequence(Qt::Key_F2), [this] { ActOnCurrent(false); });
    // reading order: the groups, then the group's header buttons, the tree, the source, Generate
    QWidget* order[] = {newGroup_, groups_, addFolder_, addTemplate_, tree_, drop_, clearSource_, generate_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    for (QPushButton* counter : counters_)
        if (counter) counter->setFocusPolicy(Qt::NoFocus); // filters by mouse, not stops on the way
}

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

MainView::~MainView() {
    // the children go after the state: no selection or check signal may reach it meanwhile
    groups_->blockSignals(true);
    tree_->blockSignals(true);
    drop_->Logic().imageChanged.disconnect(imageChangedId_);
    headerAnimation_.reset();
    generateAnimation_.reset();
    tree_->clear();
}

QWidget* MainView::BuildGroupColumn() {
    auto* column = new QFrame(this);
    column->setObjectName(QStringLiteral("xolPanel"));
    // gives way first down to its minimum; the tree keeps the room it needs
    column->setMinimumWidth(170);
    column->setMaximumWidth(286);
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
    groups_->setItemDelegate(new GroupDelegate(window_.Texts(), groups_));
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
    auto* buttonRow = new QHBoxLayout(headerButtons_);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    addFolder_ = new QPushButton(headerButtons_);
    addTemplate_ = new QPushButton(headerButtons_);
    for (QPushButton* b : {addFolder_, addTemplate_}) {
        b->setProperty("xolStyle", QStringLiteral("xolButtonStyleGrayBackground"));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // keeps its whole label; the name gives way
        b->setCursor(Qt::PointingHandCursor);
        buttonRow->addWidget(b);
    }
    buttonRow->addStretch(1);
    headerBox_->addWidget(titleBlock, 1);
    headerBox_->addWidget(headerButtons_);
    connect(addFolder_, &QPushButton::clicked, this, [this] { AddAtRoot("mnAddFolder"); });
    connect(addTemplate_, &QPushButton::clicked, this, [this] { AddAtRoot("mnAddTemplate"); });
    headerEffect_ = new QGraphicsOpacityEffect(header_);
    header_->setGraphicsEffect(headerEffect_);
    layout->addWidget(header_);

    // the format counter bar: wraps onto a second row when the column is narrow
    auto* barHost = new QWidget(column);
    auto* bar = new FlowLayout(barHost, 4);
    for (std::size_t i = 0; i < kCounterCount; ++i) {
        auto* button = new QPushButton(barHost);
        button->setObjectName(QStringLiteral("xolButtonStyleImageType"));
        button->setProperty("tag", QString::fromLatin1(CounterEntries()[i].label.data(), CounterEntries()[i].label.size()));
        button->setCursor(Qt::PointingHandCursor);
        auto* inner = new QHBoxLayout(button);
        inner->setContentsMargins(8, 0, 8, 0);
        inner->setSpacing(5);
        auto* label = new QLabel(ToQ(CounterCaption(CounterEntries()[i])), button);
        auto* labelEffect = new QGraphicsOpacityEffect(label);
        labelEffect->setOpacity(0.82);
        label->setGraphicsEffect(labelEffect);
        label->setStyleSheet(CounterCaptionStyle(CounterEntries()[i]));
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
        // a counter button reads its tag and changes nothing else
        connect(button, &QPushButton::clicked, this, [button] { (void)button->property("tag"); });
        counters_[i] = button;
        counterCaptions_[i] = label;
        counterLabels_[i] = count;
        bar->addWidget(button);
    }
    layout->addWidget(barHost);

    treeStack_ = new QStackedWidget(column);
    noGroup_ = new QLabel(treeStack_);
    noGroup_->setObjectName(QStringLiteral("xolEmptyState"));
    noGroup_->setAlignment(Qt::AlignCenter);
    noGroup_->setWordWrap(true);
    tree_ = new QTreeWidget(treeStack_);
    tree_->setObjectName(QStringLiteral("xolTree"));
    tree_->setColumnCount(4); // name, size, format, fit
    tree_->setHeaderHidden(true);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setIndentation(22);
    tree_->setUniformRowHeights(true);
    tree_->setIconSize(QSize(18, 18));
    tree_->setMouseTracking(true);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    tree_->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    tree_->header()->setSectionResizeMode(3, QHeaderView::Fixed);
    tree_->header()->resizeSection(1, 118);
    tree_->header()->resizeSection(2, 66);
    for (int c = 1; c <= 3; ++c) tree_->setItemDelegateForColumn(c, new BadgeDelegate(tree_));
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) { TreeContextMenu(pos); });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int c) { ItemChanged(item, c); });
    treeStack_->addWidget(noGroup_);
    treeStack_->addWidget(tree_);
    layout->addWidget(treeStack_, 1);
    return column;
}

QWidget* MainView::BuildSourceColumn() {
    auto* column = new QFrame(this);
    column->setObjectName(QStringLiteral("xolPanel"));
    column->setMinimumWidth(200);
    column->setMaximumWidth(300);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    auto* title = new QLabel(column);
    title->setObjectName(QStringLiteral("xolSection"));
    title->setProperty("key", QStringLiteral("sourceImage"));
    layout->addWidget(title);
    drop_ = new ImageDropControl(window_.Platform(), DropHostOf(window_, jobs_), column);
    drop_->setMinimumHeight(180);
    layout->addWidget(drop_, 1);
    // under the zone: the source's name, size and format, and the button that clears it
    auto* sourceRow = new QHBoxLayout;
    sourceRow->setSpacing(8);
    sourceInfo_ = new ElidedLabel(column, Qt::ElideMiddle);
    sourceInfo_->setObjectName(QStringLiteral("muted"));
    clearSource_ = new QPushButton(column);
    clearSource_->setObjectName(QStringLiteral("xolClearSource"));
    clearSource_->setProperty("xolStyle", QStringLiteral("xolButtonStyleGrayBackground"));
    clearSource_->setCursor(Qt::PointingHandCursor);
    clearSource_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    clearSource_->hide();
    sourceRow->addWidget(sourceInfo_, 1);
    sourceRow->addWidget(clearSource_);
    layout->addLayout(sourceRow);
    connect(clearSource_, &QPushButton::clicked, this, [this] { drop_->Clear(); });
    connect(drop_, &ImageDropControl::sourceInfoChanged, this, [this](const QString& info) {
        sourceInfo_->SetFullText(info);
        clearSource_->setVisible(!info.isEmpty());
    });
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

void MainView::Retranslate() {
    groupsTitle_->setText(Tr("groups").toUpper());
    newGroup_->setText(QStringLiteral("+  ") + Tr("createGroup"));
    emptyLibrary_->setText(Tr("emptyLibrary"));
    emptyFromPreset_->setText(Tr("fromPreset"));
    noGroup_->setText(Tr("noGroupSelected"));
    addFolder_->setText(QStringLiteral("+  ") + Tr("folder"));
    addTemplate_->setText(QStringLiteral("+  ") + Tr("imageTemplate"));
    addFolder_->setToolTip(Tr("addFolder"));
    addTemplate_->setToolTip(Tr("addImageTemplate"));
    for (QLabel* l : findChildren<QLabel*>())
        if (l->property("key").toString() == QStringLiteral("sourceImage")) l->setText(Tr("file").toUpper());
    generate_->setText(Tr("generate"));
    clearSource_->setText(Tr("clearSource"));
    if (logic_) TreeReset(logic_->Root()); // the fit badges in the new language
    drop_->Retranslate();
    UpdateHeader();
}

void MainView::ApplyLook() {
    setStyleSheet(ViewStyleSheet());
    for (std::size_t i = 0; i < counterCaptions_.size(); ++i)
        if (counterCaptions_[i]) counterCaptions_[i]->setStyleSheet(CounterCaptionStyle(CounterEntries()[i]));
    // the rows' glyphs and the list's icons are drawn in the look's colours
    if (logic_) {
        GroupsReset(logic_->Groups(), logic_->SelectedIndex());
        TreeReset(logic_->Root());
    }
    update();
}

void MainView::UpdateHeader() {
    const bool has = logic_ && logic_->HasSelection();
    emptyLibrary_->setVisible(logic_ && logic_->Groups().empty());
    emptyFromPreset_->setVisible(logic_ && logic_->Groups().empty());
    treeStack_->setCurrentWidget(has ? static_cast<QWidget*>(tree_) : noGroup_);
    addFolder_->setEnabled(has);
    addTemplate_->setEnabled(has);
    if (!has) {
        headerIcon_->setPixmap(GlyphTile(u'\uF187', 44, Theme().emptyGlyph));
        headerName_->SetFullText(Tr("pickGroup"));
        headerDescription_->SetFullText(Tr("noGroupSelected"));
        return;
    }
    const XolGroup& g = logic_->SelectedGroup();
    headerIcon_->setPixmap(GroupPixmap(g, 44));
    headerName_->SetFullText(ToQ(g.name));
    headerDescription_->SetFullText(g.description.empty() ? QStringLiteral("%1 %2").arg(g.childrensCount).arg(Tr("templatesCount"))
                                                      : ToQ(g.description));
}

void MainView::UpdateOpacityHeader(float v) { headerEffect_->setOpacity(0.32 + 0.68 * v); }
void MainView::UpdateOpacityButtonGenerate(float v) { generateEffect_->setOpacity(0.32 + 0.68 * v); }

void MainView::GroupsReset(const std::vector<XolGroup>& groups, int selected) {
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
    if (QListWidgetItem* item = groups_->item(static_cast<int>(index))) item->setData(kCountRole, count);
    UpdateHeader();
}

void MainView::AddTreeItems(QTreeWidgetItem* parent, TreeNode& node, const std::map<std::string, bool>& expanded) {
    for (const auto& child : node.Children()) {
        QTreeWidgetItem* item = MakeItem(*child, window_.Texts());
        parent->addChild(item);
        items_[child->GetXolId()] = item;
        AddTreeItems(item, *child, expanded);
        const auto it = expanded.find(child->GetXolId());
        item->setExpanded(it == expanded.end() ? true : it->second);
    }
}

void MainView::TreeReset(TreeNode* root) {
    std::map<std::string, bool> expanded;
    for (const auto& [id, item] : items_) expanded[id] = item->isExpanded();
    syncing_ = true;
    tree_->clear();
    items_.clear();
    if (root) {
        QTreeWidgetItem* top = MakeItem(*root, window_.Texts());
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
    const bool was = syncing_;
    syncing_ = true;
    item->setCheckState(0, ToQt(node.IsSelected()));
    syncing_ = was;
}

void MainView::ItemChanged(QTreeWidgetItem* item, int column) {
    if (syncing_ || column != 0) return;
    auto* node = reinterpret_cast<TreeNode*>(item->data(0, kNodeRole).value<quintptr>());
    if (!node) return;
    // a click on a partly ticked box ticks it
    const CheckState state = item->checkState(0) == Qt::Unchecked ? CheckState::Unchecked : CheckState::Checked;
    if (node->IsSelected() != state) node->SetIsSelected(state);
    else NodeCheckChanged(*node);
}

void MainView::CounterChanged(std::size_t entry, std::uint16_t count) {
    if (entry < counterLabels_.size()) counterLabels_[entry]->setText(QString::number(count));
}

void MainView::HeaderSelected(bool selected) { headerAnimation_->Pulls(selected); }

void MainView::GenerateEnabled(bool enabled) {
    generate_->setEnabled(enabled);
    generateAnimation_->Pulls(enabled);
}

void MainView::OpenPage(const PageRequest& request) { window_.Open(request); }

void MainView::ExportGroup(const XolGroup& group) {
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
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainView::GroupContextMenu(const QPoint& pos) {
    QListWidgetItem* item = groups_->itemAt(pos);
    if (!item) return;
    groups_->setCurrentItem(item);
    QMenu menu(this);
    const std::pair<const char*, const char*> entries[] = {
        {"mnEditGroup", "editGroup"}, {"mnExportGroup", "exportGroup"}, {"mnDeleteGroup", "deleteGroup"}};
    for (const auto& [name, key] : entries) {
        QAction* action = menu.addAction(Tr(key));
        action->setObjectName(QString::fromLatin1(name));
    }
    QAction* chosen = menu.exec(groups_->viewport()->mapToGlobal(pos));
    if (chosen) (void)logic_->GroupMenu(chosen->objectName().toStdString());
}

void MainView::TreeContextMenu(const QPoint& pos) {
    QTreeWidgetItem* item = tree_->itemAt(pos);
    if (!item) {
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
    const auto job = generation_;
    if (!job || !logic_->HasSelection()) {
        window_.Toasts()->Show(ErrorToastRecord(window_.Texts()));
        return;
    }
    window_.ShowModalOverlay(true);
    QPointer<MainWindow> w(&window_);
    window_.Platform().PickFolder([job, w](PickedPath folder) {
        if (!folder) {
            if (w) w->ShowModalOverlay(false);
            return;
        }
        const xol::GenerationOutcome outcome = job->Start(*folder);
        if (outcome != xol::GenerationOutcome::Queued && w) w->ShowModalOverlay(false);
    });
}

} // namespace xol::ui
