// What the drop zone tells the user about a loaded source: the line under the preview (file
// name, pixel size, format) and whether a toast is due: the file failed (with the engine's
// reason) or it looked like a picture and only its file-type icon could be shown. Plain C++.
#pragma once

#include "generation/preview.h"

#include <string>

namespace xol::ui {

struct SourceReport {
    enum class Kind { Picture, FileTypeIcon, Failed };
    Kind kind = Kind::Failed;
    std::u16string fileName; // the path's last part
    std::u16string info;     // "logo.png · 512 × 512 · PNG"; empty when it failed
    std::u16string reason;   // the engine's message (the toast's text and the log line)
};

// `shown`: the zone accepted the preview. The format is the file's extension in capitals.
[[nodiscard]] SourceReport ReportSource(const std::u16string& path, const xol::PreviewResult& result, bool shown);

} // namespace xol::ui
