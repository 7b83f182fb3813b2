// Cleans a user-typed name so it can serve as a file or folder name. The same rules hold for
// names typed in an editor or on the command line, read from a set file or an imported file.
#pragma once

#include <cstdint>
#include <string>

namespace xol {

inline constexpr std::uint8_t kGroupNameLimit = 25;  // groups and folders
inline constexpr std::uint8_t kImageNameLimit = 50;  // image templates

// In order:
// - drops what never belongs in a name: control characters (CR, LF, TAB, ESC, BEL, DEL, C1), the
//   line and paragraph separators, format characters (bidi controls and overrides, zero-width
//   characters, the byte-order mark, soft hyphen, tags, …), non-characters (U+FDD0–U+FDEF and
//   every U+xxFFFE/U+xxFFFF) and unpaired surrogates;
// - with checkInvalid (file-name mode), drops \ / : * ? " < > | and leading dots (a name never
//   makes a hidden file), and tells the caller through removedInvalid, whose editor then shows
//   the "adjustedFileName" warning;
// - trims white space and turns runs of five or more spaces into four;
// - cuts to maxLength UTF-16 units, never between the two halves of a surrogate pair, and trims
//   the white space the cut leaves at the end.
[[nodiscard]] std::u16string cleanName(std::u16string name, bool checkInvalid, std::uint8_t maxLength,
                                       bool* removedInvalid = nullptr);

// Whether a code point is one cleanName drops whatever the mode (see above).
[[nodiscard]] bool IsDroppedFromNames(char32_t c);

} // namespace xol
