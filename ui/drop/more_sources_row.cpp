/*
 * Builds the "More sources" row: a title, one drop-taking button per optional slot in a flow
 * layout, and a hidden compact button that SetCompact swaps in for the title and buttons. A drop,
 * a pick or a paste all end in SetSource, which lets MoreSources check the file, shows a toast on
 * refusal and, on success, refreshes the labels and emits sourcesChanged. Refresh rewrites every
 * text from the MoreSources state, both after each change and from Retranslate. Menus are built
 * fresh on each click and delete themselves when closed.
 */
#include "ui/drop/more_sources_row.h"

#include "core/text.h"
#include "ui/drop/paste_source.h"
#include "ui/drop/system_clipboard.h"
#include "ui/platform/qt_text.h"
#include "ui/widgets/flow_layout.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace xol::ui {
namespace {

// Gives the slot's position in kOptionalSourceSlots, which is also the order of buttons_. A slot
// not in that list maps to 0, the first button.
constexpr std::size_t IndexOf(SourceSlot slot) {
    for (std::size_t i = 0; i < kOptionalSourceSlots.size(); ++i)
        if (kOptionalSourceSlots[i] == slot) return i;
    return 0;
}

// The first local file a drag carries; empty when none.
QString DraggedFile(const QMimeData* data) {
    if (!data) return {};
    // Remote URLs are skipped, so a drag that carries only a web link yields an empty string.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

// A slot's button: takes a dropped file for its slot.
class SlotButton final : public QToolButton {
public:
    SlotButton(QWidget* parent, std::function<bool(const QString&)> dropped) : QToolButton(parent), dropped_(std::move(dropped)) {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Only drags that carry a local file are accepted; any other drag is left ignored.
        if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        const QString file = DraggedFile(event->mimeData());
        // The drop is accepted only when SetSource took the file. A refused picture leaves the
        // drop ignored, after SetSource's toast.
        if (!file.isEmpty() && dropped_(file)) event->acceptProposedAction();
    }

private:
    std::function<bool(const QString&)> dropped_;
};

} // namespace

MoreSourcesRow::MoreSourcesRow(UiPlatform& platform, DropHost host, QWidget* parent)
    : QWidget(parent), platform_(platform), host_(std::move(host)) {
    setObjectName(QStringLiteral("xolMoreSources"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("muted"));
    layout->addWidget(title_);
    // Created without a parent; addLayout below makes it part of this widget's layout.
    auto* flow = new FlowLayout(nullptr, 4);
    for (std::size_t i = 0; i < kOptionalSourceSlots.size(); ++i) {
        const SourceSlot slot = kOptionalSourceSlots[i];
        // Each button's callback captures its own slot, so a drop on it fills only that slot.
        auto* button = new SlotButton(this, [this, slot](const QString& file) { return SetSource(slot, FromQ(file)); });
        button->setObjectName(QStringLiteral("xolSlot_") + ToQ(FromUtf8(SourceSlotName(slot))));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, slot] { OpenMenu(slot); });
        flow->addWidget(button);
        buttons_[i] = button;
    }
    layout->addLayout(flow);
    compactButton_ = new QToolButton(this);
    compactButton_->setObjectName(QStringLiteral("xolMoreSourcesCompact"));
    compactButton_->setCursor(Qt::PointingHandCursor);
    // Stays hidden until SetCompact(true) folds the row.
    compactButton_->hide();
    connect(compactButton_, &QToolButton::clicked, this, [this] { OpenCompactMenu(); });
    layout->addWidget(compactButton_, 0, Qt::AlignLeft);
    // The buttons start with no text; Retranslate fills the title and every label.
    Retranslate();
}

QToolButton* MoreSourcesRow::Button(SourceSlot slot) const { return buttons_[IndexOf(slot)]; }

QString MoreSourcesRow::Tr(std::string_view key) const {
    // Without a translator, the key itself is shown.
    return host_.texts ? ToQ(host_.texts->Text(key)) : QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

bool MoreSourcesRow::SetSource(SourceSlot slot, const std::u16string& path) {
    if (!sources_.Set(slot, path)) {
        // The toast needs both the host's toast and the translator. Without either, the refusal is
        // silent but still returns false.
        if (host_.toast && host_.texts) {
            ToastRecord toast;
            toast.level = 2;
            toast.title = host_.texts->Text("warning");
            toast.message = host_.texts->Text("notASourcePicture");
            host_.toast(std::move(toast));
        }
        return false;
    }
    // Labels are refreshed before the signal, so they already show the new source when
    // sourcesChanged fires.
    Refresh();
    Q_EMIT sourcesChanged();
    return true;
}

void MoreSourcesRow::ClearSource(SourceSlot slot) {
    if (!sources_.Has(slot)) return;
    sources_.Clear(slot);
    Refresh();
    Q_EMIT sourcesChanged();
}

void MoreSourcesRow::Choose(SourceSlot slot) {
    // The window stays dimmed while the picker is open and is undimmed in the callback whatever
    // the outcome.
    if (host_.dim) host_.dim(true);
    QPointer<MoreSourcesRow> self(this);
    // The QPointer guards against the row being destroyed before the picker answers. dim is copied
    // by value, so undimming still works in that case.
    platform_.PickOpenFile(u"", [self, slot, dim = host_.dim](PickedPath file) {
        if (dim) dim(false);
        // A cancelled pick only undims.
        if (self && file) (void)self->SetSource(slot, *file);
    });
}

void MoreSourcesRow::Paste(SourceSlot slot) {
    const ClipboardContent content = ReadSystemClipboard();
    // a file the clipboard names; a picture's pixels go to the drop zone, which saves them
    const PasteChoice choice = ChoosePaste(content, [](const std::u16string& path) { return QFileInfo(ToQ(path)).isFile(); });
    if (choice.kind == PasteChoice::Kind::File) {
        (void)SetSource(slot, choice.path);
        return;
    }
    // Any other choice, including a picture's pixels, gives a warning toast, or nothing when there
    // is no toast or no translator.
    if (!host_.toast || !host_.texts) return;
    ToastRecord toast;
    toast.level = 2;
    toast.title = host_.texts->Text("warning");
    toast.message = host_.texts->Text("nothingToPaste");
    host_.toast(std::move(toast));
}

void MoreSourcesRow::AddSlotActions(QMenu* menu, SourceSlot slot) {
    QAction* choose = menu->addAction(Tr("chooseSource"));
    QAction* paste = menu->addAction(Tr("pasteSource"));
    QAction* clear = menu->addAction(Tr("clearSource"));
    // Clear is disabled for an empty slot; ClearSource also returns early in that case.
    clear->setEnabled(sources_.Has(slot));
    connect(choose, &QAction::triggered, this, [this, slot] { Choose(slot); });
    connect(paste, &QAction::triggered, this, [this, slot] { Paste(slot); });
    connect(clear, &QAction::triggered, this, [this, slot] { ClearSource(slot); });
}

void MoreSourcesRow::OpenMenu(SourceSlot slot) {
    auto* menu = new QMenu(this);
    // Each opening makes a new menu, and closing it frees that menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("moreSourcesMenu"));
    AddSlotActions(menu, slot);
    QToolButton* button = Button(slot);
    // Opens just below the button's bottom-left corner.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void MoreSourcesRow::OpenCompactMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("moreSourcesMenu"));
    for (const SourceSlot slot : kOptionalSourceSlots) {
        // Each slot becomes a submenu titled with its current label; without a translator the
        // title is empty.
        QMenu* slotMenu = menu->addMenu(host_.texts ? ToQ(sources_.Label(slot, *host_.texts)) : QString());
        AddSlotActions(slotMenu, slot);
    }
    menu->popup(compactButton_->mapToGlobal(QPoint(0, compactButton_->height())));
}

void MoreSourcesRow::SetCompact(bool compact) {
    // Returns early when unchanged, so repeated calls cost no relayout.
    if (compact == compact_) return;
    compact_ = compact;
    title_->setVisible(!compact);
    for (QToolButton* button : buttons_) button->setVisible(!compact);
    compactButton_->setVisible(compact);
    // Visible children changed, so the parent layout must read the size hint again.
    updateGeometry();
}

void MoreSourcesRow::Refresh() {
    // the folded row: its name and how many sources it holds
    const std::size_t given = sources_.Count();
    // With two sources given, this shows "More sources (2)"; with none, "More sources…".
    compactButton_->setText(Tr("moreSources") + (given > 0 ? QStringLiteral(" (%1)").arg(given) : QStringLiteral("\u2026")));
    // Slot labels need the translator. Without one, the buttons keep their old text, while the
    // compact text above still uses the key.
    if (!host_.texts) return;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const SourceSlot slot = kOptionalSourceSlots[i];
        buttons_[i]->setText(ToQ(sources_.Label(slot, *host_.texts)));
        buttons_[i]->setToolTip(ToQ(sources_.Detail(slot)));
        // A dynamic property that tells whether the slot holds a file.
        buttons_[i]->setProperty("given", sources_.Has(slot));
    }
}

void MoreSourcesRow::Retranslate() {
    // The title is set first, then Refresh rewrites the button texts and the compact text in the
    // new language.
    title_->setText(Tr("moreSources"));
    Refresh();
}

} // namespace xol::ui
