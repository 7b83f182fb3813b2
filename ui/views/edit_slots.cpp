/*
 * Holds the single set of edit slots shared by the process and the checks that decide whether a
 * slot's record can be used. The slots are created on the first call to ProcessEditSlots.
 */
#include "ui/views/edit_slots.h"

namespace xol::ui {

EditSlots& ProcessEditSlots() {
    static EditSlots slots;
    return slots;
}

bool HasIdentity(const XolBase& node) {
    return node.xolId.size() == xol::kNodeIdLength && node.xolVersion.size() == xol::kNodeIdLength;
}

bool SlotUsable(const XolGroup& group) {
    // The icon test requires an icon when hasDudi is set and none when it is not, so a mismatch
    // either way makes the group unusable.
    return !group.name.empty() && HasIdentity(group) && (group.hasDudi == !group.icon.data.empty());
}

bool SlotUsable(const XolFolder& folder) {
    return !folder.name.empty() && HasIdentity(folder) && (!folder.groupId.empty() || !folder.folderId.empty());
}

bool SlotUsable(const XolImage& image) { return xol::IsValid(image); }

} // namespace xol::ui
