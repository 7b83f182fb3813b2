// The group editor ("xolGroup"): name, description, the companion files the group writes, the
// app's identity while those files carry it, and its icon in a drop zone; a new group may start
// from a preset instead. Validated through GroupEditorLogic, saved through the main view's
// library model. Built by BuildEditorPage.
#pragma once

#include "ui/drop/image_drop_control.h"
#include "ui/editors/editor_logic.h"
#include "ui/editors/input_error_look.h"
#include "ui/modal/modal_host.h"

#include <QSize>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace xol::ui {

class GroupEditorPage : public ModalPage {
    Q_OBJECT
public:
    // `fromPreset`: shown as "From a preset…" for a new group (the button opens the preset page).
    // `select`: a group this page creates becomes the selected one.
    GroupEditorPage(ModalHost& host, const Look& look, const EditRequest& request, xol::LibraryModel* model,
                    DropHost drop, std::function<void()> fromPreset = {},
                    std::function<void(const std::string& xolId)> select = {});
    ModalPageDescription Describe() override;
    [[nodiscard]] GroupEditorLogic& Logic() { return logic_; }
    [[nodiscard]] QLineEdit* NameBox() const { return name_; }
    [[nodiscard]] QLineEdit* DescriptionBox() const { return description_; }
    // The Android adaptive icon's background colour, beside its companion box.
    [[nodiscard]] QLineEdit* BackgroundBox() const { return background_; }
    [[nodiscard]] ImageDropControl* Drop() const { return drop_; }
    [[nodiscard]] QPushButton* FromPresetButton() const { return fromPreset_; }
    // One box per companion file, in enumeration order.
    [[nodiscard]] QCheckBox* CompanionBox(xol::Companion companion) const {
        return companions_[static_cast<std::size_t>(companion)];
    }
    // The app's identity: the field of a group option key ("appName", "themeColor", …; null for a
    // key without one) and the section that holds them.
    [[nodiscard]] QLineEdit* AppFieldBox(std::string_view key) const;
    [[nodiscard]] QWidget* AppSection() const { return appSection_; }

private:
    void BuildCompanionBoxes(QVBoxLayout& fields);
    void BuildAppSection(QVBoxLayout& fields);
    void BindAppSection();
    void ShowAppSection();
    [[nodiscard]] QSize PageSize() const;

    ModalHost& host_;
    QLineEdit* name_;
    QLineEdit* description_;
    QLineEdit* background_ = nullptr;
    std::array<QCheckBox*, xol::kCompanionCount> companions_{};
    QWidget* appSection_ = nullptr;
    std::array<QLineEdit*, xol::kGroupOptionCount> appFields_{}; // GroupOptionRows() order
    std::array<std::unique_ptr<InputErrorLook>, xol::kGroupOptionCount> appLooks_;
    QPushButton* fromPreset_ = nullptr;
    ImageDropControl* drop_;
    std::unique_ptr<InputErrorLook> nameLook_, backgroundLook_;
    GroupEditorLogic logic_;
    std::function<void(const std::string& xolId)> select_;
};

} // namespace xol::ui
