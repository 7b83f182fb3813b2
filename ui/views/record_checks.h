// The checks the tree and group menus make on a record before they open a page for it: a group
// needs a name, 23-character identity and version and an icon exactly when hasDudi; a folder a
// name, identity, version and an owner; a template the library's validity test.
#pragma once

#include "library/records.h"

namespace xol::ui {

[[nodiscard]] bool RecordUsable(const XolGroup& group);
[[nodiscard]] bool RecordUsable(const XolFolder& folder);
[[nodiscard]] bool RecordUsable(const XolImage& image);
// A record whose identity and version are both 23 characters (the group menu's test).
[[nodiscard]] bool HasIdentity(const XolBase& node);

} // namespace xol::ui
