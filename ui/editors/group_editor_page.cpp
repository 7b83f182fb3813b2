#include "ui/editors/group_editor_page.h"

#include "core/text.h"
#include "generation/companion_files.h"
#include "ui/editors/editor_page_parts.h"
#include "ui/platform/qt_text.h"
#include "ui/views/view_style.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace xol::ui {

GroupEditorPage::GroupEditorPage(ModalHost& host, const Look& look, const EditRequest& request, xol::LibraryModel* model,
                                 DropHost drop, std::function<void()> fromPreset,
                                 std::function<void(const std::string& xolId)> select)
    : ModalPage(host.Texts()), host_(host), select_(std::move(select)) {
    setStyleSheet(ViewStyleSheet(look));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(18);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(FieldLabel(Tr("name"), this));
    name_ = new QLineEdit(this);
    name_->setMaxLength(200);
    fields->addWidget(name_);
    fields->addSpacing(6);
    fields->addWidget(FieldLabel(Tr("description"), this));
    description_ = new QLineEdit(this);
    description_->setMaxLength(500);
    fields->addWidget(description_);
    fields->addSpacing(6);
    // the companion files, each named by the file it writes
    fields->addWidget(FieldLabel(Tr("companionFiles"), this));
    auto* companions = new QVBoxLayout;
    companions->setSpacing(2);
    const std::array<std::u16string, xol::kCompanionCount> files{
        std::u16string(xol::kWebManifestName), std::u16string(xol::kHeadSnippetName),
        std::u16string(xol::kIosContentsName), std::u16string(xol::kAdaptiveFolderName) + u"/*.xml",
        std::u16string(xol::kBrowserConfigName)};
    for (std::size_t i = 0; i < xol::kCompanionCount; ++i) {
        companions_[i] = new QCheckBox(ToQ(files[i]), this);
        companions_[i]->setObjectName(QStringLiteral("xolCompanion_") +
                                      QString::fromUtf8(xol::CompanionName(static_cast<xol::Companion>(i)).data()));
        if (static_cast<xol::Companion>(i) != xol::Companion::AndroidAdaptive) {
            companions->addWidget(companions_[i]);
            continue;
        }
        // the Android adaptive icon's background colour beside the files that use it
        auto* adaptive = new QHBoxLayout;
        adaptive->setSpacing(10);
        adaptive->addWidget(companions_[i]);
        background_ = new QLineEdit(this);
        background_->setObjectName(QStringLiteral("InputBox"));
        background_->setPlaceholderText(QStringLiteral("#FFFFFF"));
        background_->setToolTip(Tr("adaptiveBackground"));
        background_->setMaxLength(9);
        background_->setFixedWidth(background_->fontMetrics().horizontalAdvance(QStringLiteral("#FFFFFFFF")) + 28);
        adaptive->addWidget(background_);
        adaptive->addStretch(1);
        companions->addLayout(adaptive);
    }
    fields->addLayout(companions);
    fields->addStretch(1);
    // a new group can also start from a preset (the list replaces this page)
    if (fromPreset && std::holds_alternative<NewGroup>(request)) {
        fromPreset_ = new QPushButton(Tr("fromPreset"), this);
        fromPreset_->setObjectName(QStringLiteral("xolFromPreset"));
        fromPreset_->setProperty("xolStyle", QStringLiteral("xolButtonStyleGrayBackground"));
        fromPreset_->setCursor(Qt::PointingHandCursor);
        connect(fromPreset_, &QPushButton::clicked, this, [fromPreset] { fromPreset(); });
        fields->addWidget(fromPreset_, 0, Qt::AlignLeft);
    }
    row->addLayout(fields, 1);
    drop_ = new ImageDropControl(host_.Platform(), look, std::move(drop), this);
    drop_->setFixedSize(140, 140);
    drop_->setMinimumSize(140, 140);
    drop_->SetHintKey("groupIcon");
    drop_->SetTargetWidth(256);
    drop_->SetTargetHeight(256);
    row->addWidget(drop_, 0, Qt::AlignTop);
    nameLook_ = std::make_unique<InputErrorLook>(host_.Platform(), look, name_);
    backgroundLook_ = std::make_unique<InputErrorLook>(host_.Platform(), look, background_);
    logic_ = GroupEditorLogic(HostFor(host_, model, name_, {nameLook_.get(), backgroundLook_.get()}));
    const std::optional<std::string> icon = logic_.Open(request);
    name_->setText(ToQ(logic_.Group().name));
    description_->setText(ToQ(logic_.Group().description));
    for (std::size_t i = 0; i < xol::kCompanionCount; ++i) {
        const auto companion = static_cast<xol::Companion>(i);
        companions_[i]->setChecked(logic_.Writes(companion));
        connect(companions_[i], &QCheckBox::toggled, this, [this, companion](bool on) { logic_.SetWrites(companion, on); });
    }
    background_->setText(QString::fromStdString(logic_.AdaptiveBackground()));
    connect(background_, &QLineEdit::textChanged, this, [this](const QString& text) { logic_.SetAdaptiveBackground(text.trimmed().toStdString()); });
    // the colour matters only with the adaptive icon's files
    QCheckBox* adaptiveBox = CompanionBox(xol::Companion::AndroidAdaptive);
    background_->setEnabled(adaptiveBox->isChecked() || !logic_.AdaptiveBackground().empty());
    connect(adaptiveBox, &QCheckBox::toggled, this, [this](bool on) { background_->setEnabled(on || !background_->text().isEmpty()); });
    if (icon) drop_->SetImage(*icon);
    name_->setFocus();
}

ModalPageDescription GroupEditorPage::Describe() {
    return EditorDescription(*Texts(), 540, 450, u'\uF187', logic_.EditMode() ? "editGroup" : "createGroup", [this] {
        std::optional<std::string> icon;
        if (drop_->HasImage()) icon = drop_->Logic().IconBytes();
        const bool created = !logic_.EditMode();
        if (!logic_.Validate(FromQ(name_->text()), FromQ(description_->text()), icon)) return false;
        if (created && select_) select_(logic_.Group().xolId); // a new group is the one shown
        return true;
    });
}

} // namespace xol::ui
