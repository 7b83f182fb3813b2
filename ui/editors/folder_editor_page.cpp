/*
 * Builds the folder editor: a labelled name box whose errors show through one InputErrorLook, with
 * FolderEditorLogic judging the name and saving the folder.
 */
#include "ui/editors/folder_editor_page.h"

#include "ui/editors/editor_page_parts.h"
#include "ui/platform/qt_text.h"
#include "ui/views/view_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace xol::ui {

FolderEditorPage::FolderEditorPage(ModalHost& host, const Look& look, const EditRequest& request,
                                   xol::LibraryModel* model)
    : ModalPage(host.Texts()), host_(host) {
    setStyleSheet(ViewStyleSheet(look));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    column->addWidget(FieldLabel(Tr("name"), this));
    name_ = new QLineEdit(this);
    name_->setMaxLength(200);
    name_->setPlaceholderText(Tr("folder"));
    column->addWidget(name_);
    column->addStretch(1);
    nameLook_ = std::make_unique<InputErrorLook>(host_.Platform(), look, name_);
    // The look list holds only the name look, so the logic's box 0 is the name box; the look must
    // exist before HostFor takes its pointer.
    logic_ = FolderEditorLogic(HostFor(host_, model, name_, {nameLook_.get()}));
    // The box is filled only when Open succeeds; otherwise it stays empty and shows its
    // placeholder.
    if (logic_.Open(request)) name_->setText(ToQ(logic_.Folder().name));
    name_->setFocus();
}

ModalPageDescription FolderEditorPage::Describe() {
    return EditorDescription(*Texts(), 540, 298, u'\uF07C', logic_.EditMode() ? "editFolder" : "createFolder",
                             [this] { return logic_.Validate(FromQ(name_->text())); });
}

} // namespace xol::ui
