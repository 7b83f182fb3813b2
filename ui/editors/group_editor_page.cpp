/*
 * Lays out the group editor: a column with the name, the description, the companion-file check
 * boxes with the adaptive background colour and a scrolling app identity section, beside a drop
 * zone for the icon. Every widget change is pushed into GroupEditorLogic, which validates, saves
 * and decides whether the app section shows. The page resizes itself when that visibility flips.
 * Error looks map to logic boxes by position: 0 is the name, 1 the background, and 2 onward the
 * app fields in GroupOptionRows order.
 */
#include "ui/editors/group_editor_page.h"

#include "core/text.h"
#include "generation/companion_files.h"
#include "ui/editors/editor_page_parts.h"
#include "ui/platform/qt_text.h"
#include "ui/views/view_style.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace xol::ui {

// The companion files, each named by the file it writes, with the Android adaptive icon's
// background colour beside the files that use it.
void GroupEditorPage::BuildCompanionBoxes(QVBoxLayout& fields) {
    // the companion files, each named by the file it writes
    fields.addWidget(FieldLabel(Tr("companionFiles"), this));
    auto* companions = new QVBoxLayout;
    companions->setSpacing(2);
    // The names follow the Companion enumeration order, so files[i] labels companion i; the
    // adaptive entry is a folder pattern rather than a single file.
    const std::array<std::u16string, xol::kCompanionCount> files{
        std::u16string(xol::kWebManifestName), std::u16string(xol::kHeadSnippetName),
        std::u16string(xol::kIosContentsName), std::u16string(xol::kAdaptiveFolderName) + u"/*.xml",
        std::u16string(xol::kBrowserConfigName)};
    for (std::size_t i = 0; i < xol::kCompanionCount; ++i) {
        companions_[i] = new QCheckBox(ToQ(files[i]), this);
        companions_[i]->setObjectName(QStringLiteral("xolCompanion_") +
                                      QString::fromUtf8(xol::CompanionName(static_cast<xol::Companion>(i)).data()));
        // Every companion except the adaptive icon goes straight into the column. The adaptive one
        // shares a row with the colour box, and background_ is created only in this branch, yet
        // the constructor uses it afterwards.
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
        // Nine characters fit a # and eight digits; the width is the advance of that text plus 28
        // pixels.
        background_->setMaxLength(9);
        background_->setFixedWidth(background_->fontMetrics().horizontalAdvance(QStringLiteral("#FFFFFFFF")) + 28);
        adaptive->addWidget(background_);
        adaptive->addStretch(1);
        companions->addLayout(adaptive);
    }
    fields.addLayout(companions);
}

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
    // These two builders must run before the looks are made below, because they set background_
    // and appFields_.
    BuildCompanionBoxes(*fields);
    BuildAppSection(*fields);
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
    // The zone is 140 pixels square on screen, while the image it produces targets 256 by 256.
    drop_->SetTargetWidth(256);
    drop_->SetTargetHeight(256);
    row->addWidget(drop_, 0, Qt::AlignTop);
    nameLook_ = std::make_unique<InputErrorLook>(host_.Platform(), look, name_);
    // The order of this list sets the logic's box numbers: the name is box 0 and the background is
    // box 1.
    backgroundLook_ = std::make_unique<InputErrorLook>(host_.Platform(), look, background_);
    std::vector<InputErrorLook*> looks{nameLook_.get(), backgroundLook_.get()};
    // A look entry is pushed for every option row, even one with no field, so the null entries
    // keep the later indices aligned; errorChanged skips them.
    for (std::size_t i = 0; i < appFields_.size(); ++i) {
        if (appFields_[i]) appLooks_[i] = std::make_unique<InputErrorLook>(host_.Platform(), look, appFields_[i]);
        looks.push_back(appLooks_[i].get()); // box i + 2: row i
    }
    // HostFor runs only once every look exists; Open then returns the icon to show, if there is
    // one.
    logic_ = GroupEditorLogic(HostFor(host_, model, name_, std::move(looks)));
    const std::optional<std::string> icon = logic_.Open(request);
    name_->setText(ToQ(logic_.Group().name));
    description_->setText(ToQ(logic_.Group().description));
    for (std::size_t i = 0; i < xol::kCompanionCount; ++i) {
        const auto companion = static_cast<xol::Companion>(i);
        companions_[i]->setChecked(logic_.Writes(companion));
        // The logic is updated first, because ShowAppSection reads ShowsAppIdentity from it.
        connect(companions_[i], &QCheckBox::toggled, this, [this, companion](bool on) {
            logic_.SetWrites(companion, on);
            ShowAppSection();
        });
    }
    background_->setText(QString::fromStdString(logic_.AdaptiveBackground()));
    // The colour is trimmed before it reaches the logic, so surrounding spaces are dropped.
    connect(background_, &QLineEdit::textChanged, this, [this](const QString& text) { logic_.SetAdaptiveBackground(text.trimmed().toStdString()); });
    // the colour matters only with the adaptive icon's files
    QCheckBox* adaptiveBox = CompanionBox(xol::Companion::AndroidAdaptive);
    // The colour box stays enabled while it holds text, even with the adaptive box unchecked, so a
    // stored value stays editable.
    background_->setEnabled(adaptiveBox->isChecked() || !logic_.AdaptiveBackground().empty());
    connect(adaptiveBox, &QCheckBox::toggled, this, [this](bool on) { background_->setEnabled(on || !background_->text().isEmpty()); });
    // Runs after the companion boxes are set, so the section's first visibility matches the loaded
    // group.
    BindAppSection();
    if (icon) drop_->SetImage(*icon);
    name_->setFocus();
}

// The app's identity, two fields to a row, in a section that scrolls; shown only while the
// group's files carry it.
void GroupEditorPage::BuildAppSection(QVBoxLayout& fields) {
    auto* section = new QWidget(this);
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 8, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    grid->addWidget(FieldLabel(Tr("appIdentity"), section), 0, 0, 1, 2);
    const auto rows = xol::GroupOptionRows();
    int shown = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].labelKey.empty()) continue;
        // Only labelled rows count toward shown, two to a pair of grid rows with the label above
        // the field. The third labelled row (shown 2) puts its label at row 3, column 0, and its
        // field at row 4.
        const int row = 1 + (shown / 2) * 2, col = shown % 2;
        ++shown;
        grid->addWidget(FieldLabel(Tr(rows[i].labelKey), section), row, col);
        auto* line = new QLineEdit(section);
        line->setObjectName(QStringLiteral("InputBox"));
        line->setProperty("xolOption", QString::fromLatin1(rows[i].key.data(), static_cast<qsizetype>(rows[i].key.size())));
        line->setPlaceholderText(QString::fromUtf8(rows[i].placeholder.data(), static_cast<qsizetype>(rows[i].placeholder.size())));
        grid->addWidget(line, row + 1, col);
        // The field is stored at the row index i, not at shown, so appFields_ keeps
        // GroupOptionRows order with null gaps for unlabelled rows.
        appFields_[i] = line;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(section);
    appSection_ = scroll;
    fields.addSpacing(6);
    fields.addWidget(appSection_, 100); // all the room there is, not shared with the stretch below
}

// The fields show the group's values; every change goes to the logic as text.
void GroupEditorPage::BindAppSection() {
    const auto rows = xol::GroupOptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows without a field are skipped; the key is copied into a std::string that each lambda
        // holds by value.
        if (!appFields_[i]) continue;
        const std::string key(rows[i].key);
        appFields_[i]->setText(QString::fromStdString(logic_.AppField(key)));
        connect(appFields_[i], &QLineEdit::textChanged, this, [this, key](const QString& t) { logic_.SetAppField(key, t.toStdString()); });
    }
    appSection_->setVisible(logic_.ShowsAppIdentity());
}

// The page grows while the app's identity is shown, and shrinks back when it goes.
QSize GroupEditorPage::PageSize() const { return logic_.ShowsAppIdentity() ? QSize(640, 555) : QSize(540, 450); }

void GroupEditorPage::ShowAppSection() {
    const bool show = logic_.ShowsAppIdentity();
    // isVisibleTo(this) reads the section's own flag, so a change is caught even before the page
    // is on screen; an unchanged state does nothing.
    if (show == appSection_->isVisibleTo(this)) return;
    appSection_->setVisible(show);
    // The resize applies only while this page is the host's current page; otherwise the next
    // Describe picks up the size.
    if (host_.CurrentPage() == this) host_.ResizePage(PageSize());
}

QLineEdit* GroupEditorPage::AppFieldBox(std::string_view key) const {
    const auto keys = xol::GroupOptionKeys();
    // The key's position in GroupOptionKeys indexes appFields_, so a key whose row has no label
    // returns null.
    const auto i = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    return i < appFields_.size() ? appFields_[i] : nullptr;
}

ModalPageDescription GroupEditorPage::Describe() {
    // The size is recomputed on every call from whether the app section is shown.
    const QSize size = PageSize();
    return EditorDescription(*Texts(), static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()), u'\uF187', logic_.EditMode() ? "editGroup" : "createGroup", [this] {
        std::optional<std::string> icon;
        // An icon is passed only when the drop zone holds an image; otherwise it stays empty.
        if (drop_->HasImage()) icon = drop_->Logic().IconBytes();
        // Read before Validate, so only a group this page opened as new is selected after it is
        // saved.
        const bool created = !logic_.EditMode();
        if (!logic_.Validate(FromQ(name_->text()), FromQ(description_->text()), icon)) return false;
        if (created && select_) select_(logic_.Group().xolId); // a new group is the one shown
        return true;
    });
}

} // namespace xol::ui
