#include "ui/editors/editor_pages.h"
#include "ui/editors/size_box.h"

#include "ui/editors/preset_page.h"
#include "core/colour.h"
#include "core/text.h"
#include "core/translator.h"
#include "generation/companion_files.h"
#include "services/format_palette.h"
#include "ui/platform/composition.h"
#include "ui/drop/image_drop_control.h"
#include "ui/platform/qt_text.h"
#include "ui/views/main_view_logic.h"
#include "ui/shell/theme.h"
#include "ui/views/view_style.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QToolButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace xol::ui {
namespace {
QLabel* FieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("fieldLabel"));
    return label;
}

ModalPageDescription EditorDescription(const xol::Translator& texts, std::uint16_t w, std::uint16_t h, char16_t glyph,
                                       const char* titleKey, std::function<bool()> validate) {
    ModalPageDescription d;
    d.closable = true;
    d.width = w;
    d.height = h;
    d.title = texts.Text(titleKey);
    d.iconFamily = u"fas";
    d.iconGlyph = std::u16string(1, glyph);
    d.cancel = ModalCancelButton{texts.Text("cancel"), "sRed", true, {}};
    d.validate = ModalValidateButton{texts.Text("validate"), "sGreen", std::move(validate)};
    return d;
}

EditorHost HostFor(ModalHost& host, xol::LibraryModel* model, QLineEdit* name, std::vector<InputErrorLook*> looks) {
    EditorHost h;
    h.model = model;
    h.toasts = host.Toasts();
    QPointer<ModalHost> modal(&host);
    h.lockButtons = [modal] {
        if (modal) modal->LockButtons();
    };
    h.unlockButtons = [modal] {
        if (modal) modal->UnlockButtons();
    };
    h.nameAdjusted = [name](const std::u16string& cleaned) { name->setText(ToQ(cleaned)); };
    h.errorChanged = [looks](int box, bool error) {
        if (box >= 0 && static_cast<std::size_t>(box) < looks.size() && looks[static_cast<std::size_t>(box)])
            looks[static_cast<std::size_t>(box)]->SetError(error);
    };
    return h;
}

QColor FromArgb(const std::string& text) { return QColor::fromString(QString::fromStdString(text)); }
} // namespace

ModalPage* BuildEditorPage(const PageRequest& request, ModalHost& host, const EditorContext& context) {
    if (!context.view) return nullptr;
    xol::LibraryModel* model = &context.view->Model();
    if (std::holds_alternative<SelectExportGroups>(request))
        return new GroupSelectionPage(context.view->Groups(), context.setPendingExport, host.Toasts(), host.Texts());
    if (std::holds_alternative<PickPreset>(request)) return new PresetPickerPage(context.view, host.Texts());
    const auto* edit = std::get_if<EditRequest>(&request);
    if (!edit) return nullptr;
    switch (edit->index()) {
    case 0:
    case 1: {
        std::function<void()> fromPreset;
        if (context.openPage) fromPreset = [open = context.openPage] { open(PickPreset{}); };
        return new GroupEditorPage(host, *edit, model, context.drop, std::move(fromPreset));
    }
    case 2:
    case 3: return new FolderEditorPage(host, *edit, model);
    default: return new TemplateEditorPage(host, *edit, model);
    }
}

// --- the error look ------------------------------------------------------------------------

InputErrorLook::InputErrorLook(UiPlatform& platform, QWidget* box) : box_(box) {
    QPointer<QWidget> target(box);
    animation_ = std::make_unique<PairAnimation>(platform, 60, 320, [target, &platform](float u, float v) {
        platform.Post([target, u, v] {
            if (target) Apply(target, u, v);
        });
    });
    animation_->SetValues(0.0f, 0.0f);
    animation_->SetTargets(0.0f, 0.0f);
    Apply(box_, 0.0f, 0.0f);
}

InputErrorLook::~InputErrorLook() { animation_.reset(); }

void InputErrorLook::SetError(bool error) {
    // from the opposite end towards 1 (error) or 0 (fixed); the second value stays
    animation_->SetValues(error ? 0.0f : 1.0f, animation_->Second());
    animation_->SetTargets(error ? 1.0f : 0.0f, animation_->Second());
    animation_->Pulls();
    if (error) StartShake(box_);
}

void InputErrorLook::Apply(QWidget* box_, float u, float v) {
    // towards red from the field's tint: white on the dark look, black on the light one
    const bool light = CurrentTheme() == ThemeKind::Light;
    const QColor back = FromArgb(light ? xol::interpolate2D("#0F000000", "#0FFF4141", "#15000000", "#15FF4141", u, v, true)
                                       : xol::interpolate2D("#0FFFFFFF", "#0FFF4141", "#15FFFFFF", "#15FF4141", u, v, true));
    const QColor border = FromArgb(light ? xol::interpolate("#66000000", "#99FF4141", u, true)
                                         : xol::interpolate("#99FFFFFF", "#99FF4141", u, true));
    box_->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border: 1px solid rgba(%5,%6,%7,%8);")
                            .arg(back.red()).arg(back.green()).arg(back.blue()).arg(back.alphaF())
                            .arg(border.red()).arg(border.green()).arg(border.blue()).arg(border.alphaF()));
}

// --- the folder editor ---------------------------------------------------------------------

FolderEditorPage::FolderEditorPage(ModalHost& host, const EditRequest& request, xol::LibraryModel* model)
    : ModalPage(host.Texts()), host_(host) {
    setStyleSheet(ViewStyleSheet());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    column->addWidget(FieldLabel(Tr("name"), this));
    name_ = new QLineEdit(this);
    name_->setMaxLength(200);
    name_->setPlaceholderText(Tr("folder"));
    column->addWidget(name_);
    column->addStretch(1);
    nameLook_ = std::make_unique<InputErrorLook>(host_.Platform(), name_);
    logic_ = FolderEditorLogic(HostFor(host_, model, name_, {nameLook_.get()}));
    if (logic_.Open(request)) name_->setText(ToQ(logic_.Folder().name));
    name_->setFocus();
}

ModalPageDescription FolderEditorPage::Describe() {
    return EditorDescription(*Texts(), 540, 298, u'\uF07C', logic_.EditMode() ? "editFolder" : "createFolder",
                             [this] { return logic_.Validate(FromQ(name_->text())); });
}

// --- the group editor ----------------------------------------------------------------------

GroupEditorPage::GroupEditorPage(ModalHost& host, const EditRequest& request, xol::LibraryModel* model, DropHost drop,
                                 std::function<void()> fromPreset)
    : ModalPage(host.Texts()), host_(host) {
    setStyleSheet(ViewStyleSheet());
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
        companions->addWidget(companions_[i]);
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
    drop_ = new ImageDropControl(host_.Platform(), std::move(drop), this);
    drop_->setFixedSize(140, 140);
    drop_->setMinimumSize(140, 140);
    drop_->SetHintKey("groupIcon");
    drop_->SetTargetWidth(256);
    drop_->SetTargetHeight(256);
    row->addWidget(drop_, 0, Qt::AlignTop);
    nameLook_ = std::make_unique<InputErrorLook>(host_.Platform(), name_);
    logic_ = GroupEditorLogic(HostFor(host_, model, name_, {nameLook_.get()}));
    const std::optional<std::string> icon = logic_.Open(request);
    name_->setText(ToQ(logic_.Group().name));
    description_->setText(ToQ(logic_.Group().description));
    for (std::size_t i = 0; i < xol::kCompanionCount; ++i) {
        const auto companion = static_cast<xol::Companion>(i);
        companions_[i]->setChecked(logic_.Writes(companion));
        connect(companions_[i], &QCheckBox::toggled, this, [this, companion](bool on) { logic_.SetWrites(companion, on); });
    }
    if (icon) drop_->SetImage(*icon);
    name_->setFocus();
}

ModalPageDescription GroupEditorPage::Describe() {
    return EditorDescription(*Texts(), 540, 410, u'\uF187', logic_.EditMode() ? "editGroup" : "createGroup", [this] {
        std::optional<std::string> icon;
        if (drop_->HasImage()) icon = drop_->Logic().IconBytes();
        return logic_.Validate(FromQ(name_->text()), FromQ(description_->text()), icon);
    });
}

// --- the template editor -------------------------------------------------------------------

TemplateEditorPage::TemplateEditorPage(ModalHost& host, const EditRequest& request, xol::LibraryModel* model)
    : ModalPage(host.Texts()), host_(host) {
    setStyleSheet(ViewStyleSheet());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    column->addWidget(FieldLabel(Tr("name"), this));
    name_ = new QLineEdit(this);
    name_->setMaxLength(200);
    column->addWidget(name_);
    column->addSpacing(8);

    auto* sizes = new QGridLayout;
    sizes->setHorizontalSpacing(14);
    sizes->setVerticalSpacing(6);
    auto* wl = FieldLabel(Tr("sizeX"), this);
    wl->setProperty("tag", QStringLiteral("sizeX"));
    auto* hl = FieldLabel(Tr("sizeY"), this);
    hl->setProperty("tag", QStringLiteral("sizeY"));
    sizes->addWidget(wl, 0, 0);
    sizes->addWidget(hl, 0, 1);
    width_ = new SizeBox(this);
    height_ = new SizeBox(this);
    for (QSpinBox* box : {width_, height_}) {
        box->setSuffix(QStringLiteral(" ") + Tr("pixels"));
        box->setObjectName(QStringLiteral("InputBox"));
    }
    sizes->addWidget(width_, 1, 0);
    sizes->addWidget(height_, 1, 1);
    // while a side is refused: the range the format allows
    sideHint_ = new QLabel(this);
    sideHint_->setObjectName(QStringLiteral("fieldHint"));
    sideHint_->setWordWrap(true);
    sideHint_->hide();
    sizes->addWidget(sideHint_, 2, 0, 1, 2);
    column->addLayout(sizes);
    column->addSpacing(8);

    column->addWidget(FieldLabel(Tr("format"), this));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    formats_ = new QButtonGroup(this);
    formats_->setExclusive(true);
    for (int i = 0; i < kFormatCount; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(FormatListLabel(i)), this);
        const auto brush = xol::FormatBrush(static_cast<std::uint8_t>(FormatForIndex(i)), false);
        const QColor colour = Readable(QColor(brush.r, brush.g, brush.b));
        radio->setStyleSheet(QStringLiteral("QRadioButton { color: %1; font-weight: 600; }").arg(colour.name()));
        radio->setCursor(Qt::PointingHandCursor);
        formats_->addButton(radio, i);
        grid->addWidget(radio, i / 5, i % 5);
    }
    column->addLayout(grid);
    column->addSpacing(8);

    resize_ = new QCheckBox(Tr("resizeImage"), this);
    column->addWidget(resize_);
    auto* sideRow = new QHBoxLayout;
    sides_ = new QButtonGroup(this);
    auto* crop = new QRadioButton(Tr("cropToFit"), this);
    auto* pad = new QRadioButton(Tr("padToFit"), this);
    sides_->addButton(crop, 0);
    sides_->addButton(pad, 1);
    sideRow->addWidget(FieldLabel(Tr("anchor"), this));
    sideRow->addWidget(crop);
    sideRow->addWidget(pad);
    sideRow->addStretch(1);
    column->addLayout(sideRow);

    optionsToggle_ = new QToolButton(this);
    optionsToggle_->setText(Tr("templateOptions"));
    optionsToggle_->setCheckable(true);
    optionsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    optionsToggle_->setArrowType(Qt::RightArrow);
    optionsToggle_->setAutoRaise(true);
    optionsToggle_->setCursor(Qt::PointingHandCursor);
    column->addWidget(optionsToggle_);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(BuildOptions());
    optionsSection_ = scroll;
    optionsSection_->setVisible(false); // collapsed by default
    column->addWidget(optionsSection_, 1);
    column->addStretch(0);
    connect(optionsToggle_, &QToolButton::toggled, this, [this](bool open) {
        optionsToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        optionsSection_->setVisible(open);
    });

    nameLook_ = std::make_unique<InputErrorLook>(host_.Platform(), name_);
    widthLook_ = std::make_unique<InputErrorLook>(host_.Platform(), width_);
    heightLook_ = std::make_unique<InputErrorLook>(host_.Platform(), height_);
    std::vector<InputErrorLook*> looks{nameLook_.get(), widthLook_.get(), heightLook_.get()};
    for (std::size_t i = 0; i < optionWidgets_.size(); ++i) {
        if (qobject_cast<QLineEdit*>(optionWidgets_[i]))
            optionLooks_[i] = std::make_unique<InputErrorLook>(host_.Platform(), optionWidgets_[i]);
        looks.push_back(optionLooks_[i].get());
    }
    logic_ = TemplateEditorLogic(HostFor(host_, model, name_, looks));
    if (logic_.Open(request)) {
        name_->setText(ToQ(logic_.Image().name));
        if (QAbstractButton* b = formats_->button(logic_.SelectedIndex())) b->setChecked(true);
    }
    // The fields show the template's options; every change goes to the logic as text.
    const auto keys = xol::OptionKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string key(keys[i]);
        const QString text = QString::fromStdString(logic_.OptionField(key));
        if (auto* line = qobject_cast<QLineEdit*>(optionWidgets_[i])) {
            line->setText(text);
            connect(line, &QLineEdit::textChanged, this, [this, key](const QString& t) { logic_.SetOptionField(key, t.toStdString()); });
        } else if (auto* box = qobject_cast<QCheckBox*>(optionWidgets_[i])) {
            box->setChecked(text == QStringLiteral("true"));
            connect(box, &QCheckBox::toggled, this, [this, key](bool on) { logic_.SetOptionField(key, on ? "true" : "false"); });
        } else if (auto* combo = qobject_cast<QComboBox*>(optionWidgets_[i])) {
            combo->setCurrentIndex(std::max(0, combo->findData(text)));
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this, key, combo](int) { logic_.SetOptionField(key, combo->currentData().toString().toStdString()); });
        }
    }
    if (logic_.HasOptions()) optionsToggle_->setChecked(true);
    resize_->setChecked(logic_.IsResizeMode);
    if (QAbstractButton* b = sides_->button(logic_.SelectedSideIndex)) b->setChecked(true);
    PushSides();
    connect(formats_, &QButtonGroup::idClicked, this, [this](int id) { SetSelectedIndex(id); });
    for (SizeBox* box : {width_, height_}) {
        connect(box, &QSpinBox::valueChanged, this, [this, box](int value) {
            if (pushing_) return;
            logic_.SideEdited(box == width_ ? 1 : 2, value == 0 ? std::nan("") : value);
            UpdateSideHint();
        });
    }
    connect(resize_, &QCheckBox::toggled, this, [this](bool on) { logic_.IsResizeMode = on; });
    connect(sides_, &QButtonGroup::idClicked, this, [this](int id) { logic_.SelectedSideIndex = id; });
    name_->setFocus();
}

// Label and field of every option, two to a row.
QWidget* TemplateEditorPage::BuildOptions() {
    auto* section = new QWidget(this);
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 8, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    struct Field {
        const char* labelKey;
        const char* placeholder; // text boxes
        std::vector<std::pair<const char*, const char*>> choices; // combo: label key, option text
        bool check = false;
    };
    const std::array<Field, 8> fields{{
        {"optionBackground", "#RRGGBB / #AARRGGBB", {}},
        {"optionIcoSizes", "16,32,48", {}},
        {"optionIcoPngFrom", "256", {}},
        {"optionPadding", "0 - 40", {}},
        {"optionResample", nullptr, {{"resampleDefault", ""}, {"resampleLanczos", "lanczos"}, {"resampleMitchell", "mitchell"}, {"resampleNearest", "nearest"}}},
        {"optionInterlace", nullptr, {}, true},
        {"optionOpaque", nullptr, {}, true},
        {"optionUpscale", nullptr, {{"upscaleAllow", "allow"}, {"upscaleWarn", "warn"}, {"upscaleRefuse", "refuse"}}},
    }};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        const int row = static_cast<int>(i / 2) * 2, col = static_cast<int>(i % 2);
        QWidget* widget = nullptr;
        if (f.check) {
            widget = new QCheckBox(Tr(f.labelKey), section);
            grid->addWidget(widget, row + 1, col);
        } else {
            grid->addWidget(FieldLabel(Tr(f.labelKey), section), row, col);
            if (!f.choices.empty()) {
                auto* combo = new QComboBox(section);
                for (const auto& [label, value] : f.choices) combo->addItem(Tr(label), QString::fromLatin1(value));
                widget = combo;
            } else {
                auto* line = new QLineEdit(section);
                line->setPlaceholderText(QString::fromUtf8(f.placeholder));
                line->setObjectName(QStringLiteral("InputBox"));
                widget = line;
            }
            grid->addWidget(widget, row + 1, col);
        }
        optionWidgets_[i] = widget;
    }
    return section;
}

QSpinBox* TemplateEditorPage::WidthBox() const { return width_; }
QSpinBox* TemplateEditorPage::HeightBox() const { return height_; }

QWidget* TemplateEditorPage::OptionWidget(std::string_view key) const {
    const auto keys = xol::OptionKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return optionWidgets_[i];
    return nullptr;
}

void TemplateEditorPage::PullSides() {
    // the boxes take any five digits; the editor judges them against the format's largest side
    logic_.SetWidth(width_->Empty() ? std::nan("") : width_->value());
    logic_.SetHeight(height_->Empty() ? std::nan("") : height_->value());
}

void TemplateEditorPage::PushSides() {
    pushing_ = true;
    if (!std::isnan(logic_.Width())) width_->setValue(static_cast<int>(logic_.Width()));
    if (!std::isnan(logic_.Height())) height_->setValue(static_cast<int>(logic_.Height()));
    pushing_ = false;
}

void TemplateEditorPage::UpdateSideHint() {
    const auto range = logic_.SideRangeShown();
    if (range) sideHint_->setText(Tr("sideRange").replace(QStringLiteral("{0}"), QString::number(*range)));
    sideHint_->setVisible(range.has_value());
}

void TemplateEditorPage::SetSelectedIndex(int index) {
    PullSides();
    logic_.SetSelectedIndex(index);
    if (QAbstractButton* b = formats_->button(index)) b->setChecked(true);
    PushSides();
    // the sides as they now stand against the new format's largest side
    logic_.SideEdited(1, logic_.Width());
    logic_.SideEdited(2, logic_.Height());
    UpdateSideHint();
}

ModalPageDescription TemplateEditorPage::Describe() {
    return EditorDescription(*Texts(), 640, 555, u'\uF1C5', logic_.EditMode() ? "editImageTemplate" : "createImageTemplate", [this] {
        PullSides();
        const bool saved = logic_.Validate(FromQ(name_->text()));
        UpdateSideHint();
        return saved;
    });
}

// --- the export selection --------------------------------------------------------------------

GroupSelectionPage::GroupSelectionPage(const std::vector<XolGroup>& groups,
                                       std::function<void(std::vector<std::string>)> setPendingExport,
                                       std::shared_ptr<ToastSink> toasts, std::shared_ptr<const xol::Translator> texts)
    : ModalPage(std::move(texts)), setPendingExport_(std::move(setPendingExport)), toasts_(std::move(toasts)) {
    setStyleSheet(ViewStyleSheet());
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
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setIconSize(QSize(28, 28));
    list_->setSpacing(2);
    // a chosen group is ticked and drawn on the accent: plain to see which groups go
    const ThemeColours& look = Theme();
    list_->setStyleSheet(QStringLiteral(
        "QListWidget#xolExportList { background: transparent; outline: none; }"
        "QListWidget#xolExportList::item { border: 1px solid transparent; border-radius: 8px; padding: 4px; }"
        "QListWidget#xolExportList::item:hover { background: %1; }"
        "QListWidget#xolExportList::item:selected { background: %2; border-color: #3D9BFF; color: %3; }")
                             .arg(look.rowHover.name(), look.cardSelected.name(), look.strongText.name()));
    for (const XolGroup& g : groups) {
        auto* item = new QListWidgetItem(QStringLiteral("%1   ·   %2 %3").arg(ToQ(g.name)).arg(g.childrensCount).arg(Tr("templatesCount")), list_);
        item->setData(Qt::UserRole, QString::fromStdString(g.xolId));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        QPixmap icon;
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
        if (syncing_) return;
        syncing_ = true;
        for (int i = 0; i < list_->count(); ++i) {
            QListWidgetItem* item = list_->item(i);
            item->setCheckState(item->isSelected() ? Qt::Checked : Qt::Unchecked);
        }
        syncing_ = false;
        if (!list_->selectedItems().isEmpty()) hint_->hide();
    });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (syncing_) return;
        syncing_ = true;
        item->setSelected(item->checkState() == Qt::Checked);
        syncing_ = false;
        if (!list_->selectedItems().isEmpty()) hint_->hide();
    });
    connect(all, &QPushButton::clicked, list_, &QListWidget::selectAll);
    connect(none, &QPushButton::clicked, list_, &QListWidget::clearSelection);
}

bool GroupSelectionPage::Validate() {
    std::vector<std::string> ids;
    for (const QListWidgetItem* item : list_->selectedItems()) ids.push_back(item->data(Qt::UserRole).toString().toStdString());
    const bool chosen = ValidateGroupSelection(ids, setPendingExport_, toasts_.get());
    hint_->setVisible(!chosen);
    return chosen;
}

ModalPageDescription GroupSelectionPage::Describe() {
    ModalPageDescription d = EditorDescription(*Texts(), 718, 500, u'\uF2F5', "exportFolders", [this] { return Validate(); });
    return d;
}

} // namespace xol::ui
