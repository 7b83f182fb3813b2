/*
 * Checks the main view makes on a record before using it. Each group or folder needs a name and
 * both identifiers of kNodeIdLength. A group also needs an icon exactly when hasDudi is set, and a
 * folder needs a group or folder owner.
 */
#include "ui/views/record_checks.h"

namespace xol::ui {

bool HasIdentity(const XolBase& node) {
    return node.xolId.size() == xol::kNodeIdLength && node.xolVersion.size() == xol::kNodeIdLength;
}

bool RecordUsable(const XolGroup& group) {
    return !group.name.empty() && HasIdentity(group) && (group.hasDudi == !group.icon.data.empty());
}

bool RecordUsable(const XolFolder& folder) {
    return !folder.name.empty() && HasIdentity(folder) && (!folder.groupId.empty() || !folder.folderId.empty());
}

bool RecordUsable(const XolImage& image) { return xol::IsValid(image); }

} // namespace xol::ui
