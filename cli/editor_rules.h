// The editors' rules as the command line names them (they live in the library, where set
// files and presets use them too).
#pragma once

#include "library/editor_rules.h"

namespace xol::cli {

using xol::Adjustments;
using xol::CheckFolderDepth;
using xol::CheckName;
using xol::CheckTemplateSize;
using xol::EditorMaxSide;
using xol::kMaxFolderDepth;
using xol::kSmallestSide;
using xol::NameCheck;
using xol::NameKind;

} // namespace xol::cli
