// One output file of a generation job as plain values (no database record) and the naming
// helpers front ends use (formats themselves: library/image_format.h).
// Items come from a TemplateSource (template_source.h).
#pragma once

#include "library/template_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

struct GenerationItem {
    std::vector<std::u16string> folders; // folder chain below the output base, top folder first
    std::u16string name;                 // the template's name: the file name before its extension
    std::uint8_t imageFormat = 0;        // library numbering: 1 bmp … 10 icns
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    bool resizeMode = true;  // fit and resize to width × height; false writes the source size
    bool outSideMode = true; // pad to the template's aspect; false crops to it
    TemplateOptions options; // read from the template's options bytes (defaults when foreign)
};

// The file extension of a stored format number ("png"); empty for none and unknown numbers.
[[nodiscard]] std::u16string ExtensionForImageFormat(std::uint8_t imageFormat);

// "a/b" → {"a", "b"}; empty parts (leading, trailing or doubled slashes) are skipped.
// Backslashes separate too. Safety of each part is checked later by the job.
[[nodiscard]] std::vector<std::u16string> SplitFolderText(std::u16string_view text);

} // namespace xol
