// The desktop editors' rules for what reaches the library from outside an editor (the command
// line, set files, presets, imports): names cleaned with cleanName and the editors' length limits,
// template sizes within the per-format largest side of the template editor and at least the
// smallest side the library accepts, and how deep folders nest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xol {

enum class NameKind : std::uint8_t { Group, Folder, Template };

inline constexpr std::uint16_t kSmallestSide = 4;

// Folders nest at most this deep (a folder right in its group is at depth 1). The folder editor,
// `folder add`, set files and the import hold to it. With names of at most 25 characters a path
// of that many folders and a template stays far below the longest path the system opens
// (4096 bytes), even in scripts of three bytes a character.
inline constexpr std::size_t kMaxFolderDepth = 32;

struct NameCheck {
    std::u16string name;         // the cleaned name (what is stored)
    bool adjusted = false;       // cleaning changed the typed text
    bool removedInvalid = false; // characters not allowed in file names were taken out
    bool shortened = false;      // the name was cut to `limit` characters
    std::uint8_t limit = 0;      // the longest name of its kind
    std::string error;           // set when the name is refused
};

// Cleans a typed (UTF-8) name as the editors do and tells whether it is acceptable.
// "." and ".." are refused too: every name becomes a folder or file name when generating.
[[nodiscard]] NameCheck CheckName(std::string_view typed, NameKind kind);
// What cleaning changed, as English clauses joined by "; " ("cut to 25 characters", "characters
// not allowed in file names removed", "spaces or control characters removed"); empty when nothing.
[[nodiscard]] std::string Adjustments(const NameCheck& check);

// Empty when a new folder may go below a parent at `parentDepth` (0: right in the group), else why not.
[[nodiscard]] std::string CheckFolderDepth(std::size_t parentDepth);

// Largest width and height the template editor allows for an imageFormat (16383 for none).
[[nodiscard]] std::uint16_t EditorMaxSide(std::uint8_t imageFormat);

// Empty when a template of that format may have that size, else why not.
[[nodiscard]] std::string CheckTemplateSize(std::uint8_t imageFormat, std::uint16_t width, std::uint16_t height);

} // namespace xol
