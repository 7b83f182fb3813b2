// What the system clipboard holds now, as the plain ClipboardContent that ChoosePaste judges
// (local file URLs, text, whether a picture's pixels are there). UI thread only.
#pragma once

#include "ui/drop/paste_source.h"

namespace xol::ui {

[[nodiscard]] ClipboardContent ReadSystemClipboard();

} // namespace xol::ui
