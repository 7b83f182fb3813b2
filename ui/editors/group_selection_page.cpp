/*
 * Builds a modal page that lists groups, each with its name, template count and icon, so the user
 * can pick which ones to export. Each row's tick and its selection are kept equal by two slots
 * guarded by syncing_, so clicking a row and ticking its box mean the same thing. Validate
 * collects the ids stored under Qt::UserRole on the selected rows and hands them, with the export
 * callback and the toast sink, to ValidateGroupSelection. Its result shows or hides the hint.
 * Describe binds Validate to the page's validate button.
 */
#include "ui/editors/group_selection_page.h"

#include "ui/editors/editor_logic.h"
#include "ui/editors/editor_page_parts.h"
#include "ui/look/look.h"
#include "ui/platform/qt_text.h"
#include "ui/views/view_style.h"

#include "ui/views/template_count.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace xol::ui {

GroupSelectionPage::GroupSelectionPage(const Look& look, const std::vector<XolGroup>& groups,
                                       std::function<void(std::vector<std::string>)> setPendingExport,
                                       std::shared_ptr<ToastSink> toasts, std::shared_ptr<const xol::Translator> texts)
    : ModalPage(std::move(texts)), setPendingExport_(std::move(setPendingExport)), toasts_(std::move(toasts)) {
    setStyleSheet(ViewStyleSheet(look));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    auto* actions = new QHBoxLayout;
    auto* all = new QPushButton(Tr("selectAll"), this);
    auto* none = new QPushButton(Tr("unselectAll"), this);
    for (QPushButton* b : {all, none}) {
        b->setProperty("xolStyle", QStringLiteral("xolButtonStyleGrayBackground"));
        actions->addWidget(b);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("xolExportList"));
    // MultiSelection toggles a row on every plain click with no modifier key, which matches how a
    // check box behaves.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setIconSize(QSize(28, 28));
    list_->setSpacing(2);
    // a chosen group is ticked and drawn on the accent: plain to see which groups go
    const ThemeColours& colours = look.Colours();
    list_->setStyleSheet(QStringLiteral(
        "QListWidget#xolExportList { background: transparent; outline: none; }"
        "QListWidget#xolExportList::item { border: 1px solid transparent; border-radius: 8px; padding: 4px; }"
        "QListWidget#xolExportList::item:hover { background: %1; }"
        "QListWidget#xolExportList::item:selected { background: %2; border-color: #3D9BFF; color: %3; }"
        // where the keyboard is, chosen or not
        "QListWidget#xolExportList::item:focus { border: 1px dashed #3D9BFF; }")
                             .arg(colours.rowHover.name(), colours.cardSelected.name(), colours.strongText.name()));
    for (const XolGroup& g : groups) {
        // The row text is the name and the translated template count joined by a middle dot.
        auto* item = new QListWidgetItem(QStringLiteral("%1   ·   %2").arg(ToQ(g.name), ToQ(TemplateCountText(*Texts(), g.childrensCount))), list_);
        // Validate reads this id back from the selected items, so the visible text never has to be
        // parsed.
        item->setData(Qt::UserRole, QString::fromStdString(g.xolId));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        QPixmap icon;
        // The stored bytes are decoded only when hasDudi is set. Otherwise, or when decoding
        // fails, the pixmap stays null and the next line uses the glyph tile instead.
        if (g.hasDudi) icon.loadFromData(reinterpret_cast<const uchar*>(g.icon.data.data()), static_cast<uint>(g.icon.data.size()));
        item->setIcon(icon.isNull() ? QIcon(GlyphTile(u'\uF187', 28, QColor(0x3D, 0x9B, 0xFF))) : QIcon(icon));
    }
    column->addWidget(list_, 1);
    // what to do when Validate found nothing chosen
    hint_ = new QLabel(Tr("noItemsHaveBeenSelect"), this);
    hint_->setObjectName(QStringLiteral("fieldHint"));
    hint_->setWordWrap(true);
    hint_->hide();
    column->addWidget(hint_);
    // the tick and the selection are one: clicking either marks the group
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        // Calling setCheckState below emits itemChanged, whose slot calls setSelected and would
        // re-enter this one. The flag breaks that loop.
        if (syncing_) return;
        syncing_ = true;
        for (int i = 0; i < list_->count(); ++i) {
            QListWidgetItem* item = list_->item(i);
            // Every row is rewritten from its selection, so selectAll and clearSelection from the
            // two buttons also update the ticks.
            item->setCheckState(item->isSelected() ? Qt::Checked : Qt::Unchecked);
        }
        syncing_ = false;
        // The hint is only hidden here. Only Validate shows it.
        if (!list_->selectedItems().isEmpty()) hint_->hide();
    });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (syncing_) return;
        syncing_ = true;
        // A click on the check box alone changes only the check state, so the selection is set to
        // follow it.
        item->setSelected(item->checkState() == Qt::Checked);
        syncing_ = false;
        if (!list_->selectedItems().isEmpty()) hint_->hide();
    });
    // The buttons act only on the selection, and the ticks follow through the itemSelectionChanged
    // slot.
    connect(all, &QPushButton::clicked, list_, &QListWidget::selectAll);
    connect(none, &QPushButton::clicked, list_, &QListWidget::clearSelection);
}

bool GroupSelectionPage::Validate() {
    std::vector<std::string> ids;
    for (const QListWidgetItem* item : list_->selectedItems()) ids.push_back(item->data(Qt::UserRole).toString().toStdString());
    const bool chosen = ValidateGroupSelection(ids, setPendingExport_, toasts_.get());
    // The hint appears when ValidateGroupSelection returns false, meaning nothing was chosen.
    hint_->setVisible(!chosen);
    return chosen;
}

ModalPageDescription GroupSelectionPage::Describe() {
    // The page is 718 by 500 and titled by the "exportFolders" text, and its validate button runs
    // Validate.
    ModalPageDescription d = EditorDescription(*Texts(), 718, 500, u'\uF2F5', "exportFolders", [this] { return Validate(); });
    return d;
}

} // namespace xol::ui
