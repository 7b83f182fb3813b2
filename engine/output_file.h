// Writing an encoded picture to the caller's output path. The bytes go out through our own file
// handle, so the path is never read by the image library as a format prefix or frame selector,
// and through core/atomic_file (compiled into the engine): a hidden temporary file beside the
// target, flushed and renamed over it, so the name only ever holds a complete picture (the last
// good one until the new one is whole), a link at the name is replaced and never followed, and
// the leftovers of a killed writer in that folder are removed.
#pragma once

#include "core/atomic_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace xol::engine {

inline constexpr const char* kCannotOpenText = "Unable to open the file for writing.";

// Writes every byte to `path` (the file system's bytes). Returns the failure text, or nullopt on
// success: kCannotOpenText when the file cannot be begun, else the reason in words ("the disk is
// full"); nothing of a failed write is left. `write` stands in for ::write in tests.
[[nodiscard]] std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes,
                                                         xol::WriteCall write = {});

} // namespace xol::engine
