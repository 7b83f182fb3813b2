// Set files: a group of output templates outside the library, as JSON. Two forms are read:
// - a list of templates, each {"name", "format", "width", "height", "fit": "resize"|"none",
//   "mode": "pad"|"crop", "folder": "a/b"} plus the template option keys ("background",
//   "icoSizes", "padding", …);
// - an object {"name", "description", "comment", the group option keys ("companions", "svgCopy",
//   "adaptiveBackground", "smallThreshold", "complete", "appName", "themeColor", "baseUrl", …),
//   "templates": [the list above]};
//   "comment" may be a list of lines.
// Names and sizes pass the editors' rules; a name may already end in its format's extension.
// Any other key refuses the file. WriteIconSet gives the object form in one canonical layout,
// so a set written, read and written again is the same text. A set file is small: only a regular
// file of at most kSetFileLimit bytes is read, lists and objects nest at most kMaxJsonDepth deep
// (library/json_depth.h), folders at most kMaxFolderDepth (library/editor_rules.h).
#pragma once

#include "library/group_options.h"
#include "library/template_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xol {

inline constexpr std::size_t kSetFileLimit = 4u * 1024u * 1024u;

struct IconSetEntry {
    std::u16string name;                 // without its format's extension
    std::uint8_t imageFormat = 0;        // library numbering
    std::uint16_t width = 0, height = 0;
    bool resizeMode = true;              // "fit": "resize" (default) or "none"
    bool outSideMode = true;             // "mode": "pad" (default) or "crop"
    std::vector<std::u16string> folders; // folder chain below the output folder, top first
    TemplateOptions options;
    bool operator==(const IconSetEntry&) const = default;
};

struct IconSet {
    std::u16string name;        // "name": what a group made from the set is called (may be empty)
    std::u16string description; // "description": one line saying what the set is for
    GroupOptions group;         // companions, SVG copy, adaptive background, comment
    std::vector<IconSetEntry> entries;
    std::vector<std::string> warnings; // names that cleaning adjusted
    std::string error;                 // set when the file was refused; entries are then empty
};

// Reads and checks the file at `path` (UTF-8 path). Every refusal names the file and says why.
[[nodiscard]] IconSet ReadIconSet(const std::string& path);
// Same for JSON text already in memory; `origin` names it in messages.
[[nodiscard]] IconSet ParseIconSet(const std::string& text, const std::string& origin);
// The object form: keys in a fixed order, one template per line, defaults left out.
[[nodiscard]] std::string WriteIconSet(const IconSet& set);

} // namespace xol
