#include "ui/modal/delete_confirmation.h"

#include "core/service_table.h"
#include "core/toast_sink.h"

#include <mutex>

namespace xol::ui {
namespace {
std::mutex accessMutex;
std::shared_ptr<EditSlotAccess> accessSlot;

void ErrorToastKey() {
    if (auto sink = xol::CurrentToastSink()) sink->ShowToast(xol::ToastLevel::Error, "anErrorOccurred", "");
}
} // namespace

const char* SlotKindText(SlotKind kind) {
    switch (kind) {
    case SlotKind::Group: return "skGroup";
    case SlotKind::Folder: return "skFolder";
    default: return "skTemplate";
    }
}

const char* SlotKindCode(SlotKind kind) {
    switch (kind) {
    case SlotKind::Group: return "xolGrp";
    case SlotKind::Folder: return "xolFld";
    default: return "xolImg";
    }
}

void SetEditSlotAccess(std::shared_ptr<EditSlotAccess> access) {
    std::lock_guard lock(accessMutex);
    accessSlot = std::move(access);
}

std::shared_ptr<EditSlotAccess> CurrentEditSlotAccess() {
    std::lock_guard lock(accessMutex);
    return accessSlot;
}

DeleteConfirmation::DeleteConfirmation(std::shared_ptr<EditSlotAccess> access) : access_(std::move(access)) {
    if (!access_) return;
    if (const auto slot = access_->FilledSlot()) {
        kindText_ = SlotKindText(slot->kind);
        kindCode_ = SlotKindCode(slot->kind);
        name_ = slot->name;
        id_ = slot->xolId;
    }
}

bool DeleteConfirmation::Validate() {
    if (kindCode_.empty() || id_.empty() || !access_) {
        ErrorToastKey();
        return false;
    }
    if (id_.size() != 23) return false;
    const bool deleted = access_->Delete(kindCode_, id_);
    if (deleted) access_->ClearSlots();
    return deleted;
}

} // namespace xol::ui
