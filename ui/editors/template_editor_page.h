// The template editor ("xolImage_"): name, width and height, format, fit (resize, crop or pad)
// and the collapsed "Options" section with one field per template option (its row in
// TemplateOptionRows says which). Validated through TemplateEditorLogic, saved through the main
// view's library model. Built by BuildEditorPage (editor_pages.h).
#pragma once

#include "library/template_options.h"
#include "ui/editors/editor_logic.h"
#include "ui/editors/input_error_look.h"
#include "ui/modal/modal_host.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace xol::ui {

class Look;
class SizeBox;

class TemplateEditorPage : public ModalPage {
    Q_OBJECT
public:
    // A new template starts with `defaults`; `saved` learns what every saved one was made of.
    TemplateEditorPage(ModalHost& host, const Look& look, const EditRequest& request, xol::LibraryModel* model,
                       TemplateDefaults defaults = {}, std::function<void(const TemplateDefaults&)> saved = {});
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
    // Building, top to bottom: the sizes, the formats, the fit, the "Options" section.
    QGridLayout* BuildSizes();
    QGridLayout* BuildFormats(const Look& look);
    void BuildFit(QVBoxLayout& column);
    void BuildOptionsSection(QVBoxLayout& column);
    QWidget* BuildOptions();
    // The error looks of the boxes in EditorHost order: name, width, height, then each option.
    std::vector<InputErrorLook*> MakeErrorLooks(const Look& look);
    // The opened template shown in the fields, and every edit sent to the logic.
    void BindOptionFields();
    void BindSizesAndFit();
    void PullSides();
    void PushSides();
    void UpdateSideHint();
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
    std::array<QWidget*, xol::kTemplateOptionCount> optionWidgets_{}; // TemplateOptionRows() order
    std::unique_ptr<InputErrorLook> nameLook_, widthLook_, heightLook_;
    std::array<std::unique_ptr<InputErrorLook>, xol::kTemplateOptionCount> optionLooks_; // the text boxes only
    TemplateEditorLogic logic_;
};

} // namespace xol::ui
