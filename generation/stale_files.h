// Pictures beside a set's outputs that the set did not write: files in the folders its outputs go
// to whose extension names a format the program writes, that are neither an output nor a companion
// file of the set (a template renamed since an earlier run leaves its old file there). A generation
// lists them after its run, `verify` as files nobody wrote; neither removes anything.
#pragma once

#include <filesystem>
#include <vector>

namespace xol {

// `folders`: where the outputs go; `claimed`: every file the set writes (full paths). The unclaimed
// pictures, sorted, as full paths. Folders that cannot be read are skipped.
[[nodiscard]] std::vector<std::filesystem::path> UnclaimedPictures(const std::vector<std::filesystem::path>& folders,
                                                                   const std::vector<std::filesystem::path>& claimed);

} // namespace xol
