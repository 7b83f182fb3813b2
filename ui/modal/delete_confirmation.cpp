/*
 * Maps item kinds to their text keys and codes and carries out a confirmed delete. The constructor
 * copies the item's details and leaves them empty when no item is given. Validate refuses an empty
 * kind code, an empty id or a missing function with an error toast. It refuses ids not 23
 * characters long without a toast, and otherwise returns the delete function's result.
 */
#include "ui/modal/delete_confirmation.h"

namespace xol::ui {

const char* ItemKindText(ItemKind kind) {
    switch (kind) {
    case ItemKind::Group: return "skGroup";
    case ItemKind::Folder: return "skFolder";
    // Any kind not listed, Template included, maps to the template key; ItemKindCode below does
    // the same for the code.
    default: return "skTemplate";
    }
}

const char* ItemKindCode(ItemKind kind) {
    switch (kind) {
    case ItemKind::Group: return "xolGrp";
    case ItemKind::Folder: return "xolFld";
    default: return "xolImg";
    }
}

DeleteConfirmation::DeleteConfirmation(std::optional<DeleteItem> item, DeleteFunction remove,
                                       std::shared_ptr<ToastSink> toasts)
    : remove_(std::move(remove)), toasts_(std::move(toasts)) {
    if (!item) return;
    kindText_ = ItemKindText(item->kind);
    kindCode_ = ItemKindCode(item->kind);
    name_ = item->name;
    id_ = item->xolId;
    holdsContents_ = item->kind != ItemKind::Template;
    folders_ = item->foldersInside;
    templates_ = item->templatesInside;
}

std::u16string DeleteConfirmation::ContentsText(const xol::Translator& texts) const {
    // A template holds nothing, so it gets no contents text.
    if (!holdsContents_) return {};
    return xol::FillCounts(texts.Text("deleteWithContents"), folders_, templates_);
}

bool DeleteConfirmation::Validate() {
    if (kindCode_.empty() || id_.empty() || !remove_) {
        if (toasts_) toasts_->ShowToast(ToastLevel::Error, "anErrorOccurred", "");
        return false;
    }
    if (id_.size() != 23) return false;
    return remove_(kindCode_, id_);
}

} // namespace xol::ui
