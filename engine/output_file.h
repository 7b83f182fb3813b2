// Writing an encoded picture to the caller's output path. The bytes go out through our own file
// handle, so the path is never read by the image library as a format prefix or frame selector.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xol::engine {

inline constexpr const char* kCannotOpenText = "Unable to open the file for writing.";
inline constexpr const char* kCannotWriteText = "Unable to write the file.";

// Creates or truncates the file and writes every byte. Returns the failure text, or nullopt on
// success; a file that could not be written completely is removed.
[[nodiscard]] std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes);

} // namespace xol::engine
