// The data roles of the main view's group list and template tree items, shared by the view
// and its delegates (group_delegate.h, badge_delegate.h).
#pragma once

#include <Qt>

namespace xol::ui {

constexpr int kIdRole = Qt::UserRole + 1;          // xolId of the group or node
constexpr int kCountRole = Qt::UserRole + 2;       // a group's template count
constexpr int kNodeRole = Qt::UserRole + 3;        // the TreeNode of a tree row
constexpr int kFormatRole = Qt::UserRole + 4;      // a template's stored format (the format column)
constexpr int kDescriptionRole = Qt::UserRole + 5; // a group's description
constexpr int kGlyphRole = Qt::UserRole + 6;       // the fit column's glyph where the tree is narrow

} // namespace xol::ui
