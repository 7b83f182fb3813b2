// How a generation item becomes a file path: "{base}{folder}/…/{name}.{ext}" below
// "{output folder}/{group}/". Every name passes SafePathComponent first, so names that come
// from an imported library file cannot lead outside the chosen output folder.
#pragma once

#include "generation/generation_item.h"

#include <optional>
#include <string>
#include <string_view>

namespace xol {

// A name as one path component: path separators and control characters are dropped (as
// cleanName drops invalid characters); nothing at all, "." and ".." are refused (nullopt).
[[nodiscard]] std::optional<std::u16string> SafePathComponent(std::u16string_view name);

// "{outputFolder}/{group}/" (one separator each), or "{outputFolder}/" without a group.
// nullopt when the output folder is empty or the group name is refused.
[[nodiscard]] std::optional<std::u16string> OutputBaseFolder(const std::u16string& outputFolder,
                                                             const std::optional<std::u16string>& groupName);

// "{name}.{ext}"; a name that already ends in ".{ext}" (any case) keeps its own ending.
[[nodiscard]] std::u16string OutputFileName(std::u16string_view name, std::uint8_t imageFormat);

// The full output path of an item below `base` (which ends with a separator); nullopt when
// any folder name or the template name is refused.
[[nodiscard]] std::optional<std::u16string> OutputPathFor(const std::u16string& base, const GenerationItem& item);

} // namespace xol
