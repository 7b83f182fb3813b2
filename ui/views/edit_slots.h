// The process-wide edit slots: the main view fills one (group, folder or template, the last
// two with an edit-mode flag) just before an editor or the delete confirmation opens, and
// that page consumes it. The group editor has its own buffer, the group under edit.
#pragma once

#include "library/records.h"

#include <optional>

namespace xol::ui {

struct EditSlots {
    std::optional<XolGroup> group;
    std::optional<XolFolder> folder;
    bool folderEdit = false;
    std::optional<XolImage> image;
    bool imageEdit = false;
    std::optional<XolGroup> groupUnderEdit;

    // The three slots and their flags (not the group under edit).
    void Clear() {
        group.reset();
        folder.reset();
        folderEdit = false;
        image.reset();
        imageEdit = false;
    }
};

// UI thread only.
[[nodiscard]] EditSlots& ProcessEditSlots();

// The slot checks of the tree menus: a group needs a name, 23-character identity and version
// and an icon exactly when hasDudi; a folder a name, identity, version and an owner; a
// template the library's validity test.
[[nodiscard]] bool SlotUsable(const XolGroup& group);
[[nodiscard]] bool SlotUsable(const XolFolder& folder);
[[nodiscard]] bool SlotUsable(const XolImage& image);
// A group whose identity and version are both 23 characters (the group menu's test).
[[nodiscard]] bool HasIdentity(const XolBase& node);

} // namespace xol::ui
