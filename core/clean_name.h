// Cleans a user-typed name so it can serve as a file or folder name.
#pragma once

#include <cstdint>
#include <string>

namespace xol {

inline constexpr std::uint8_t kGroupNameLimit = 25;  // groups and folders
inline constexpr std::uint8_t kImageNameLimit = 50;  // image templates

// Removes CR/LF/TAB; with checkInvalid removes \ / : * ? " < > | (and shows the
// "adjustedFileName" warning toast once when it removed any); trims white space; turns runs
// of five or more spaces into four; cuts to maxLength UTF-16 units.
[[nodiscard]] std::u16string cleanName(std::u16string name, bool checkInvalid, std::uint8_t maxLength);

// Same rules, telling the caller whether invalid characters were removed instead of toasting.
[[nodiscard]] std::u16string cleanNameQuiet(std::u16string name, bool checkInvalid, std::uint8_t maxLength,
                                            bool* removedInvalid);

} // namespace xol
