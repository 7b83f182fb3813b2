// Reads an icon set: a JSON file listing output templates outside the library, each
// {"name", "format", "width", "height", "fit": "resize"|"none", "mode": "pad"|"crop", "folder": "a/b"}.
// Names and sizes pass the editors' rules; a name may already end in its format's extension.
// An entry may also carry the template option keys ("background", "icoSizes", "padding", …);
// any other key refuses the file.
#pragma once

#include "library/template_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xol::cli {

struct IconSetEntry {
    std::u16string name;                 // without its format's extension
    std::uint8_t imageFormat = 0;        // library numbering, 1..10
    std::uint16_t width = 0, height = 0;
    bool resizeMode = true;              // "fit": "resize" (default) or "none"
    bool outSideMode = true;             // "mode": "pad" (default) or "crop"
    std::vector<std::u16string> folders; // folder chain below the output folder, top first
    TemplateOptions options;
};

struct IconSet {
    std::vector<IconSetEntry> entries;
    std::vector<std::string> warnings; // names that cleaning adjusted
    std::string error;                 // set when the file was refused; entries are then empty
};

// Reads and checks the file at `path` (UTF-8 path).
[[nodiscard]] IconSet ReadIconSet(const std::string& path);
// Same for JSON text already in memory; `origin` names it in messages.
[[nodiscard]] IconSet ParseIconSet(const std::string& text, const std::string& origin);

} // namespace xol::cli
