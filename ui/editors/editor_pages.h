// The editor pages shown in the modal host: the group, folder and template editors
// ("xolGroup", "xolFolder", "xolImage_") and the export selection ("xolGroupSelect"). Each is
// built for its typed request, validates through its plain logic (editor_logic.h), saves
// through the main view's library model and shows errors with the red input-box look and the shake.
#pragma once

#include "ui/platform/animation.h"
#include "ui/editors/editor_logic.h"
#include "ui/drop/image_drop_control.h"
#include "ui/modal/modal_host.h"
#include "ui/views/main_view_logic.h"

#include <array>
#include <memory>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QToolButton;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QLabel;

namespace xol::ui {

class SizeBox;

// What the editors are built with: the main view's state (its groups and library model), the
// host of the group icon's drop zone and where the export selection goes.
struct EditorContext {
    MainViewLogic* view = nullptr;
    DropHost drop;
    std::function<void(std::vector<std::string> groupIds)> setPendingExport;
    std::function<void(PageRequest)> openPage; // replaces the shown page (the group editor's "From a preset…")
};

// The page of an editor, export-selection or preset request; null for any other request or without a view.
[[nodiscard]] ModalPage* BuildEditorPage(const PageRequest& request, ModalHost& host, const EditorContext& context);

// The error look of one input box: background and border between white and red through a
// two-value animation, and the shake on an error.
class InputErrorLook {
public:
    InputErrorLook(UiPlatform& platform, QWidget* box);
    ~InputErrorLook();
    void SetError(bool error);
    [[nodiscard]] float Value() const { return animation_->First(); }

private:
    static void Apply(QWidget* box, float u, float v);
    QWidget* box_;
    std::unique_ptr<PairAnimation> animation_;
};

class FolderEditorPage : public ModalPage {
    Q_OBJECT
public:
    FolderEditorPage(ModalHost& host, const EditRequest& request, xol::LibraryModel* model);
    ModalPageDescription Describe() override;
    [[nodiscard]] FolderEditorLogic& Logic() { return logic_; }
    [[nodiscard]] QLineEdit* NameBox() const { return name_; }

private:
    ModalHost& host_;
    QLineEdit* name_;
    std::unique_ptr<InputErrorLook> nameLook_;
    FolderEditorLogic logic_;
};

class GroupEditorPage : public ModalPage {
    Q_OBJECT
public:
    // `fromPreset`: shown as "From a preset…" for a new group (the button opens the preset page).
    GroupEditorPage(ModalHost& host, const EditRequest& request, xol::LibraryModel* model, DropHost drop,
                    std::function<void()> fromPreset = {});
    ModalPageDescription Describe() override;
    [[nodiscard]] GroupEditorLogic& Logic() { return logic_; }
    [[nodiscard]] QLineEdit* NameBox() const { return name_; }
    [[nodiscard]] QLineEdit* DescriptionBox() const { return description_; }
    [[nodiscard]] ImageDropControl* Drop() const { return drop_; }
    [[nodiscard]] QPushButton* FromPresetButton() const { return fromPreset_; }
    // One box per companion file, in enumeration order.
    [[nodiscard]] QCheckBox* CompanionBox(xol::Companion companion) const {
        return companions_[static_cast<std::size_t>(companion)];
    }

private:
    ModalHost& host_;
    QLineEdit* name_;
    QLineEdit* description_;
    std::array<QCheckBox*, xol::kCompanionCount> companions_{};
    QPushButton* fromPreset_ = nullptr;
    ImageDropControl* drop_;
    std::unique_ptr<InputErrorLook> nameLook_;
    GroupEditorLogic logic_;
};

class TemplateEditorPage : public ModalPage {
    Q_OBJECT
public:
    TemplateEditorPage(ModalHost& host, const EditRequest& request, xol::LibraryModel* model);
    ModalPageDescription Describe() override;
    [[nodiscard]] TemplateEditorLogic& Logic() { return logic_; }
    [[nodiscard]] QLineEdit* NameBox() const { return name_; }
    [[nodiscard]] QSpinBox* WidthBox() const;
    [[nodiscard]] QSpinBox* HeightBox() const;
    // The line under the sizes naming the range while a side is refused.
    [[nodiscard]] QLabel* SideHint() const { return sideHint_; }
    [[nodiscard]] QButtonGroup* Formats() const { return formats_; }
    // Setting the format list's index (as a click does).
    void SetSelectedIndex(int index);
    // The collapsed "Options" section: its toggle and the widget of each option key.
    [[nodiscard]] QToolButton* OptionsToggle() const { return optionsToggle_; }
    [[nodiscard]] QWidget* OptionsSection() const { return optionsSection_; }
    [[nodiscard]] QWidget* OptionWidget(std::string_view key) const;

private:
    void PullSides();
    void PushSides();
    void UpdateSideHint();
    QWidget* BuildOptions();
    ModalHost& host_;
    QLineEdit* name_;
    SizeBox* width_;
    SizeBox* height_;
    QLabel* sideHint_;
    bool pushing_ = false; // the page writes the boxes: no edit to judge
    QButtonGroup* formats_;
    QCheckBox* resize_;
    QButtonGroup* sides_;
    QToolButton* optionsToggle_ = nullptr;
    QWidget* optionsSection_ = nullptr;
    std::array<QWidget*, 8> optionWidgets_{}; // OptionKeys() order
    std::unique_ptr<InputErrorLook> nameLook_, widthLook_, heightLook_;
    std::array<std::unique_ptr<InputErrorLook>, 8> optionLooks_; // the text boxes only
    TemplateEditorLogic logic_;
};

class GroupSelectionPage : public ModalPage {
    Q_OBJECT
public:
    GroupSelectionPage(const std::vector<XolGroup>& groups, std::function<void(std::vector<std::string>)> setPendingExport,
                       std::shared_ptr<ToastSink> toasts, std::shared_ptr<const xol::Translator> texts);
    ModalPageDescription Describe() override;
    [[nodiscard]] QListWidget* List() const { return list_; }
    // Shown after a Validate with nothing chosen: what to do.
    [[nodiscard]] QLabel* Hint() const { return hint_; }
    bool Validate();

private:
    QListWidget* list_;
    QLabel* hint_;
    bool syncing_ = false;
    std::function<void(std::vector<std::string>)> setPendingExport_;
    std::shared_ptr<ToastSink> toasts_;
};

} // namespace xol::ui
