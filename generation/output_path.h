// How a generation item becomes a file path: "{base}/{folder}/…/{name}.{ext}" below
// "{output folder}/{group}". Every name passes SafePathComponent first, so names that come
// from an imported library file cannot lead outside the chosen output folder. Paths are the file
// system's bytes (the output folder as the user named it); names go in as UTF-8.
#pragma once

#include "generation/generation_item.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xol {

// A name as one path component: path separators and control characters are dropped (as
// cleanName drops invalid characters), and so are leading dots, also of names stored before the
// name rules dropped them (no hidden file, nothing that looks like a temporary file of ours);
// what is left empty is refused (nullopt).
[[nodiscard]] std::optional<std::u16string> SafePathComponent(std::u16string_view name);

// "{outputFolder}/{group}", or the output folder itself without a group.
// nullopt when the output folder is empty or the group name is refused.
[[nodiscard]] std::optional<std::filesystem::path> OutputBaseFolder(const std::filesystem::path& outputFolder,
                                                                    const std::optional<std::u16string>& groupName);

// "{name}.{ext}"; a name that already ends in ".{ext}" (any case) keeps its own ending.
[[nodiscard]] std::u16string OutputFileName(std::u16string_view name, std::uint8_t imageFormat);

// The full output path of an item below `base`; nullopt when any folder name or the template
// name is refused.
[[nodiscard]] std::optional<std::filesystem::path> OutputPathFor(const std::filesystem::path& base, const GenerationItem& item);

} // namespace xol
