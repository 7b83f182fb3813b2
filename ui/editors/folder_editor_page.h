// The folder editor ("xolFolder"): the folder's name, validated through FolderEditorLogic and
// saved through the main view's library model. Built by BuildEditorPage (editor_pages.h).
#pragma once

#include "ui/editors/editor_logic.h"
#include "ui/editors/input_error_look.h"
#include "ui/modal/modal_host.h"

#include <memory>

class QLineEdit;

namespace xol::ui {

class FolderEditorPage : public ModalPage {
    Q_OBJECT
public:
    FolderEditorPage(ModalHost& host, const Look& look, const EditRequest& request, xol::LibraryModel* model);
    ModalPageDescription Describe() override;
    [[nodiscard]] FolderEditorLogic& Logic() { return logic_; }
    [[nodiscard]] QLineEdit* NameBox() const { return name_; }

private:
    ModalHost& host_;
    QLineEdit* name_;
    std::unique_ptr<InputErrorLook> nameLook_;
    FolderEditorLogic logic_;
};

} // namespace xol::ui
