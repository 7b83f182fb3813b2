// Checks on the files a command is given before any work starts: a source that must be a
// readable file, and an output folder that must exist or be creatable.
#pragma once

#include <string>

namespace xol::cli {

// Empty when `path` names a readable regular file, else why not ("cannot read source …").
[[nodiscard]] std::string CheckReadableFile(const std::string& path, const std::string& role);
// The absolute form of a path given on the command line (unchanged when that fails).
[[nodiscard]] std::string AbsolutePath(const std::string& path);

} // namespace xol::cli
