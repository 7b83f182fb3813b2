// Cleans a user-typed name so it can serve as a file or folder name.
#pragma once

#include <cstdint>
#include <string>

namespace xol {

inline constexpr std::uint8_t kGroupNameLimit = 25;  // groups and folders
inline constexpr std::uint8_t kImageNameLimit = 50;  // image templates

// Removes control characters (CR, LF, TAB, ESC, BEL, DEL, C1); with checkInvalid removes \ / : * ? " < > | (and tells the caller through
// removedInvalid, whose editor then shows the "adjustedFileName" warning); trims white space;
// turns runs of five or more spaces into four; cuts to maxLength UTF-16 units.
[[nodiscard]] std::u16string cleanName(std::u16string name, bool checkInvalid, std::uint8_t maxLength,
                                       bool* removedInvalid = nullptr);

} // namespace xol
