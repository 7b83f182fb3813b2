#include "ui/views/edit_slots.h"

namespace XOL_DUDI {

EditSlots& ProcessEditSlots() {
    static EditSlots slots;
    return slots;
}

bool HasIdentity(const xol::XolBase& node) {
    return node.xolId.size() == xol::kNodeIdLength && node.xolVersion.size() == xol::kNodeIdLength;
}

bool SlotUsable(const xol::XolGroup& group) {
    return !group.name.empty() && HasIdentity(group) && (group.hasDudi == !group.icon.data.empty());
}

bool SlotUsable(const xol::XolFolder& folder) {
    return !folder.name.empty() && HasIdentity(folder) && (!folder.groupId.empty() || !folder.folderId.empty());
}

bool SlotUsable(const xol::XolImage& image) { return xol::IsValid(image); }

} // namespace XOL_DUDI
