/*
 * Builds the template editor page: a name field, width and height SizeBoxes, format radio buttons,
 * the resize and crop-or-pad choices, and collapsible option fields, all tied to
 * TemplateEditorLogic. The constructor works in a fixed order. It builds the widgets, creates the
 * error looks over them for the logic's host, opens the request and fills the fields from the
 * logic, then connects the signals. Sizes flow both ways: PullSides copies the boxes into the
 * logic with NaN for an empty side, and PushSides writes the logic's values back with pushing_ set
 * so valueChanged does not echo them. Option widgets are matched to option keys by position.
 */
#include "ui/editors/template_editor_page.h"

#include "services/format_palette.h"
#include "ui/editors/editor_page_parts.h"
#include "ui/editors/size_box.h"
#include "ui/look/look.h"
#include "ui/platform/qt_text.h"
#include "ui/views/main_view_logic.h"
#include "ui/views/view_style.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace xol::ui {

TemplateEditorPage::TemplateEditorPage(ModalHost& host, const Look& look, const EditRequest& request,
                                       xol::LibraryModel* model, TemplateDefaults defaults,
                                       std::function<void(const TemplateDefaults&)> saved)
    : ModalPage(host.Texts()), host_(host) {
    setStyleSheet(ViewStyleSheet(look));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    column->addWidget(FieldLabel(Tr("name"), this));
    name_ = new QLineEdit(this);
    name_->setMaxLength(200);
    column->addWidget(name_);
    column->addSpacing(8);
    column->addLayout(BuildSizes());
    column->addSpacing(8);
    column->addWidget(FieldLabel(Tr("format"), this));
    column->addLayout(BuildFormats(look));
    column->addSpacing(8);
    BuildFit(*column);
    BuildOptionsSection(*column);

    // MakeErrorLooks wraps name_, width_, height_ and optionWidgets_, so it must run after all the
    // Build calls.
    EditorHost editorHost = HostFor(host_, model, name_, MakeErrorLooks(look));
    editorHost.newTemplate = defaults;
    editorHost.templateSaved = std::move(saved);
    logic_ = TemplateEditorLogic(std::move(editorHost));
    // The name and format are filled only when Open succeeds. A format index with no button is
    // skipped.
    if (logic_.Open(request)) {
        name_->setText(ToQ(logic_.Image().name));
        if (QAbstractButton* b = formats_->button(logic_.SelectedIndex())) b->setChecked(true);
    }
    // Binding happens after Open, so each field first shows the logic's value and only then starts
    // reporting changes.
    BindOptionFields();
    BindSizesAndFit();
    name_->setFocus();
}

// Width and height, and under them the line naming the range while a side is refused.
QGridLayout* TemplateEditorPage::BuildSizes() {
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
        // The translated " pixels" suffix is removed by SizeBox before it parses the digits.
        box->setSuffix(QStringLiteral(" ") + Tr("pixels"));
        box->setObjectName(QStringLiteral("InputBox"));
    }
    sizes->addWidget(width_, 1, 0);
    sizes->addWidget(height_, 1, 1);
    sideHint_ = new QLabel(this);
    sideHint_->setObjectName(QStringLiteral("fieldHint"));
    sideHint_->setWordWrap(true);
    sideHint_->hide();
    sizes->addWidget(sideHint_, 2, 0, 1, 2);
    return sizes;
}

// One radio button per format, five to a row, each in its badge colour readable on the look.
QGridLayout* TemplateEditorPage::BuildFormats(const Look& look) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    formats_ = new QButtonGroup(this);
    formats_->setExclusive(true);
    // Five buttons fit on each row, so format 7 goes to row 1, column 2. Each button's id is its
    // format index, which SetSelectedIndex receives.
    for (int i = 0; i < kFormatCount; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(FormatListLabel(i)), this);
        const auto brush = xol::FormatBrush(static_cast<std::uint8_t>(FormatForIndex(i)), false);
        const QColor colour = look.Readable(QColor(brush.r, brush.g, brush.b));
        radio->setStyleSheet(QStringLiteral("QRadioButton { color: %1; font-weight: 600; }").arg(colour.name()));
        radio->setCursor(Qt::PointingHandCursor);
        formats_->addButton(radio, i);
        grid->addWidget(radio, i / 5, i % 5);
    }
    return grid;
}

// "Resize the image", then crop or pad.
void TemplateEditorPage::BuildFit(QVBoxLayout& column) {
    resize_ = new QCheckBox(Tr("resizeImage"), this);
    column.addWidget(resize_);
    auto* sideRow = new QHBoxLayout;
    sides_ = new QButtonGroup(this);
    auto* crop = new QRadioButton(Tr("cropToFit"), this);
    auto* pad = new QRadioButton(Tr("padToFit"), this);
    // Ids 0 for crop and 1 for pad are the values stored in the logic's SelectedSideIndex.
    sides_->addButton(crop, 0);
    sides_->addButton(pad, 1);
    sideRow->addWidget(FieldLabel(Tr("anchor"), this));
    sideRow->addWidget(crop);
    sideRow->addWidget(pad);
    sideRow->addStretch(1);
    column.addLayout(sideRow);
}

// The "Options" toggle and the section it opens, collapsed by default.
void TemplateEditorPage::BuildOptionsSection(QVBoxLayout& column) {
    optionsToggle_ = new QToolButton(this);
    optionsToggle_->setText(Tr("templateOptions"));
    optionsToggle_->setCheckable(true);
    optionsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    optionsToggle_->setArrowType(Qt::RightArrow);
    optionsToggle_->setAutoRaise(true);
    optionsToggle_->setCursor(Qt::PointingHandCursor);
    column.addWidget(optionsToggle_);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(BuildOptions());
    optionsSection_ = scroll;
    // opened, a few rows of it at least: in a small window the page scrolls around it instead
    optionsSection_->setMinimumHeight(120);
    optionsSection_->setVisible(false); // collapsed by default
    // A stretch factor of 1 lets the opened section take the page's spare height.
    column.addWidget(optionsSection_, 1);
    column.addStretch(0);
    connect(optionsToggle_, &QToolButton::toggled, this, [this](bool open) {
        optionsToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        optionsSection_->setVisible(open);
    });
}

// Label and field of every option (its row says which), two to a row.
QWidget* TemplateEditorPage::BuildOptions() {
    auto* section = new QWidget(this);
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 8, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    const auto fields = xol::TemplateOptionRows();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const xol::TemplateOptionRow& f = fields[i];
        // Each pair of options takes two grid rows: labels on the even row and fields on the row
        // below. For example, option 3 has its label at row 2, column 1 and its field at row 3. A
        // check box carries its own text and sits on the field row.
        const int row = static_cast<int>(i / 2) * 2, col = static_cast<int>(i % 2);
        QWidget* widget = nullptr;
        if (f.field == xol::OptionField::Check) {
            widget = new QCheckBox(Tr(f.labelKey), section);
            grid->addWidget(widget, row + 1, col);
        } else {
            grid->addWidget(FieldLabel(Tr(f.labelKey), section), row, col);
            if (f.field == xol::OptionField::Choice) {
                auto* combo = new QComboBox(section);
                for (const auto& choice : f.choices)
                    combo->addItem(Tr(choice.labelKey), QString::fromLatin1(choice.text.data(), static_cast<qsizetype>(choice.text.size())));
                widget = combo;
            } else {
                auto* line = new QLineEdit(section);
                line->setPlaceholderText(QString::fromUtf8(f.placeholder.data(), static_cast<qsizetype>(f.placeholder.size())));
                line->setObjectName(QStringLiteral("InputBox"));
                widget = line;
            }
            grid->addWidget(widget, row + 1, col);
        }
        // The widgets are stored in TemplateOptionRows order. BindOptionFields and OptionWidget
        // index them by OptionKeys position, so the two lists must be in the same order.
        optionWidgets_[i] = widget;
    }
    return section;
}

std::vector<InputErrorLook*> TemplateEditorPage::MakeErrorLooks(const Look& look) {
    nameLook_ = std::make_unique<InputErrorLook>(host_.Platform(), look, name_);
    widthLook_ = std::make_unique<InputErrorLook>(host_.Platform(), look, width_);
    heightLook_ = std::make_unique<InputErrorLook>(host_.Platform(), look, height_);
    std::vector<InputErrorLook*> looks{nameLook_.get(), widthLook_.get(), heightLook_.get()};
    for (std::size_t i = 0; i < optionWidgets_.size(); ++i) {
        // Only text fields get an error look. For the others the entry stays null and a null is
        // pushed anyway, so each option keeps its position in the returned vector.
        if (qobject_cast<QLineEdit*>(optionWidgets_[i]))
            optionLooks_[i] = std::make_unique<InputErrorLook>(host_.Platform(), look, optionWidgets_[i]);
        looks.push_back(optionLooks_[i].get());
    }
    return looks;
}

// The fields show the template's options; every change goes to the logic as text.
void TemplateEditorPage::BindOptionFields() {
    const auto keys = xol::OptionKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string key(keys[i]);
        const QString text = QString::fromStdString(logic_.OptionField(key));
        if (auto* line = qobject_cast<QLineEdit*>(optionWidgets_[i])) {
            line->setText(text);
            connect(line, &QLineEdit::textChanged, this, [this, key](const QString& t) { logic_.SetOptionField(key, t.toStdString()); });
        } else if (auto* box = qobject_cast<QCheckBox*>(optionWidgets_[i])) {
            // A check box is on only when the field's text is "true", and it writes back "true" or
            // "false".
            box->setChecked(text == QStringLiteral("true"));
            connect(box, &QCheckBox::toggled, this, [this, key](bool on) { logic_.SetOptionField(key, on ? "true" : "false"); });
        } else if (auto* combo = qobject_cast<QComboBox*>(optionWidgets_[i])) {
            // An unknown value makes findData return −1, which is clamped to the first choice.
            combo->setCurrentIndex(std::max(0, combo->findData(text)));
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this, key, combo](int) { logic_.SetOptionField(key, combo->currentData().toString().toStdString()); });
        }
    }
    // The section opens on its own when the template already has options.
    if (logic_.HasOptions()) optionsToggle_->setChecked(true);
}

void TemplateEditorPage::BindSizesAndFit() {
    resize_->setChecked(logic_.IsResizeMode);
    if (QAbstractButton* b = sides_->button(logic_.SelectedSideIndex)) b->setChecked(true);
    // The boxes are filled before valueChanged is connected, and pushing_ would also block any
    // echo.
    PushSides();
    connect(formats_, &QButtonGroup::idClicked, this, [this](int id) { SetSelectedIndex(id); });
    for (SizeBox* box : {width_, height_}) {
        connect(box, &QSpinBox::valueChanged, this, [this, box](int value) {
            if (pushing_) return;
            // Side 1 is the width and side 2 the height. An emptied box, value 0, is sent as NaN.
            logic_.SideEdited(box == width_ ? 1 : 2, value == 0 ? std::nan("") : value);
            UpdateSideHint();
        });
    }
    connect(resize_, &QCheckBox::toggled, this, [this](bool on) { logic_.IsResizeMode = on; });
    connect(sides_, &QButtonGroup::idClicked, this, [this](int id) { logic_.SelectedSideIndex = id; });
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
    // A NaN side leaves its box showing what it had.
    if (!std::isnan(logic_.Width())) width_->setValue(static_cast<int>(logic_.Width()));
    if (!std::isnan(logic_.Height())) height_->setValue(static_cast<int>(logic_.Height()));
    pushing_ = false;
}

void TemplateEditorPage::UpdateSideHint() {
    const auto range = logic_.SideRangeShown();
    // The "{0}" in the translated text is replaced by the largest side that the logic reports.
    if (range) sideHint_->setText(Tr("sideRange").replace(QStringLiteral("{0}"), QString::number(*range)));
    sideHint_->setVisible(range.has_value());
}

void TemplateEditorPage::SetSelectedIndex(int index) {
    // The typed sides are pulled first, so the logic switches format with the current values. The
    // boxes are then refreshed from whatever the logic keeps.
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
    // Box edits only reach the logic through SideEdited, so both sides are pulled before Validate.
    // The hint is then refreshed to match the sides the logic now holds.
    return EditorDescription(*Texts(), 640, 555, u'\uF1C5', logic_.EditMode() ? "editImageTemplate" : "createImageTemplate", [this] {
        PullSides();
        const bool saved = logic_.Validate(FromQ(name_->text()));
        UpdateSideHint();
        return saved;
    });
}

} // namespace xol::ui
