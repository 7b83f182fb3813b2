// One output file of a generation job as plain values (no database record), the extension
// table of the library's imageFormat numbering and the format-name helpers front ends use.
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
    std::uint8_t imageFormat = 0;        // library numbering: 1 bmp … 9 tga
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    bool resizeMode = true;  // fit and resize to width × height; false writes the source size
    bool outSideMode = true; // pad to the template's aspect; false crops to it
    TemplateOptions options; // read from the template's options bytes (defaults when foreign)
};

// "bmp" … "tga" for 1–9; empty for anything else.
[[nodiscard]] std::u16string_view ExtensionForImageFormat(std::uint8_t imageFormat);

// Format name (case-insensitive; "jpeg" and "tif" are accepted too) → imageFormat 1–9.
[[nodiscard]] std::optional<std::uint8_t> ImageFormatFromName(std::string_view name);

// "a/b" → {"a", "b"}; empty parts (leading, trailing or doubled slashes) are skipped.
// Backslashes separate too. Safety of each part is checked later by the job.
[[nodiscard]] std::vector<std::u16string> SplitFolderText(std::u16string_view text);

} // namespace xol
