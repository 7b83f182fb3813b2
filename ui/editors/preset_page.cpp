/*
 * Builds the preset picker: a single-selection list filled from PresetPickerLogic's choices and
 * painted by PresetDelegate, with each change of the current row forwarded to the logic. Create
 * takes the logic's selected row, renders that preset's glyph tile as PNG bytes and passes them to
 * the logic's Validate. Describe binds Create to the validate button. A double click makes the
 * clicked row current and then triggers validate through the host's controller.
 */
#include "ui/editors/preset_page.h"

#include "ui/editors/preset_delegate.h"
#include "ui/platform/qt_text.h"
#include "ui/views/template_count.h"
#include "ui/views/view_style.h"

#include <QBuffer>
#include <QListWidget>
#include <QVBoxLayout>

namespace xol::ui {

namespace {
// The group's icon: the platform's glyph on its tile, as PNG bytes.
std::string IconPng(const PresetChoice& choice) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The tile is drawn at 128 px and encoded as PNG into the in-memory buffer, whose bytes become
    // the string.
    GlyphTile(choice.glyph, 128, QColor::fromRgb(choice.colour)).toImage().save(&buffer, "PNG");
    return bytes.toStdString();
}
} // namespace

PresetPickerPage::PresetPickerPage(ModalHost& host, const Look& look, MainViewLogic* view)
    : ModalPage(host.Texts()), host_(host), logic_(view, host.Texts().get()) {
    setStyleSheet(ViewStyleSheet(look));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("xolPresetList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSpacing(2);
    list_->setResizeMode(QListView::Adjust); // rows are measured again at every width
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Mouse tracking lets the delegate receive State_MouseOver, so it can paint the hover
    // background.
    list_->setMouseTracking(true);
    list_->setItemDelegate(new PresetDelegate(look, list_));
    for (const PresetChoice& choice : logic_.Choices()) {
        auto* item = new QListWidgetItem(ToQ(choice.name), list_);
        item->setData(Qt::UserRole, QString::fromStdString(choice.key));
        item->setData(PresetDelegate::kCountRole, ToQ(TemplateCountText(*Texts(), choice.templates)));
        item->setData(PresetDelegate::kDescriptionRole, ToQ(choice.description));
        // the glyph stays readable on the selection's blue
        QIcon icon(GlyphTile(choice.glyph, 32, QColor::fromRgb(choice.colour)));
        // The delegate paints the icon in Selected mode on a selected row, which picks this white
        // pixmap.
        icon.addPixmap(GlyphTile(choice.glyph, 32, QColor(Qt::white)), QIcon::Selected);
        item->setIcon(icon);
        item->setToolTip(ToQ(choice.description));
    }
    // The slot is connected before the first row is set below, so the logic also learns the
    // initial selection.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { logic_.Select(row); });
    // a double click on a preset chooses it (Enter does anyway, as on every page)
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The clicked item is made current first, so the logic's selection is that item when
        // validate runs.
        list_->setCurrentItem(item);
        host_.Controller().ClickValidate();
    });
    // Selecting the first preset lets Enter or validate work without a click. An empty list leaves
    // nothing selected.
    if (list_->count() > 0) list_->setCurrentRow(0);
    column->addWidget(list_, 1);
}

bool PresetPickerPage::Create() {
    const int row = logic_.Selected();
    // With no selection (row −1) or a row beyond the choices, validation fails and nothing is
    // created.
    if (row < 0 || static_cast<std::size_t>(row) >= logic_.Choices().size()) return false;
    return logic_.Validate(IconPng(logic_.Choices()[static_cast<std::size_t>(row)]));
}

ModalPageDescription PresetPickerPage::Describe() {
    ModalPageDescription d;
    d.closable = true;
    d.width = 760;
    d.height = 520;
    d.title = Text("presetTitle");
    d.iconFamily = u"fas";
    d.iconGlyph = u"\uF0AC";
    d.cancel = ModalCancelButton{Text("cancel"), "sRed", true, {}};
    d.validate = ModalValidateButton{Text("validate"), "sGreen", [this] { return Create(); }};
    return d;
}

} // namespace xol::ui
