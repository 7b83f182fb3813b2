#include "ui/editors/preset_page.h"

#include "ui/platform/qt_text.h"
#include "ui/views/view_style.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace xol::ui {

PresetPickerPage::PresetPickerPage(const Look& look, MainViewLogic* view, std::shared_ptr<const xol::Translator> texts)
    : ModalPage(std::move(texts)), logic_(view) {
    setStyleSheet(ViewStyleSheet(look));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("xolPresetList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setIconSize(QSize(32, 32));
    list_->setSpacing(3);
    list_->setWordWrap(true);
    for (const PresetChoice& choice : logic_.Choices()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1   ·   %2 %3\n%4")
                                             .arg(ToQ(choice.name))
                                             .arg(choice.templates)
                                             .arg(Tr("templatesCount"))
                                             .arg(ToQ(choice.description)),
                                         list_);
        item->setData(Qt::UserRole, QString::fromStdString(choice.key));
        // the glyph stays readable on the selection's blue
        QIcon icon(GlyphTile(choice.glyph, 32, QColor(0x3D, 0x9B, 0xFF)));
        icon.addPixmap(GlyphTile(choice.glyph, 32, QColor(Qt::white)), QIcon::Selected);
        item->setIcon(icon);
        item->setToolTip(ToQ(choice.description));
    }
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { logic_.Select(row); });
    if (list_->count() > 0) list_->setCurrentRow(0);
    column->addWidget(list_, 1);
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
    d.validate = ModalValidateButton{Text("validate"), "sGreen", [this] { return logic_.Validate(); }};
    return d;
}

} // namespace xol::ui
