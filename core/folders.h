// Making folders and knowing which of them a call made (so that a front end can take away again
// what it made and left empty). CreateFolders makes a folder the user named (OUTDIR) with its
// missing parents; CreateFoldersBelow makes the folders of a run below such a root without ever
// following a link out of it. Used by the generation job and the command line.
#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

namespace xol {

struct FolderCreation {
    std::vector<std::filesystem::path> created; // the folders this call made, parents first
    std::error_code error;                      // why the folder could not be made; none: it is there now
    bool linkOutside = false;  // refused: `at` is a link that leads out of the root, or to nothing
    std::filesystem::path at;  // on failure: the folder, file or link where it stopped
    std::filesystem::path leadsTo; // with linkOutside: where that link leads (empty: nowhere)
    [[nodiscard]] bool ok() const { return !error; }
};

[[nodiscard]] FolderCreation CreateFolders(const std::filesystem::path& folder);

// Makes `folder` (below `root`, which must exist and may itself be a link) one component at a
// time: a missing folder is made, a folder is entered, a link is entered only when it leads to a
// folder inside root (error ELOOP and linkOutside otherwise), anything else in the way is
// ENOTDIR. A folder that is not below root is EINVAL. Nothing is made outside root.
[[nodiscard]] FolderCreation CreateFoldersBelow(const std::filesystem::path& root, const std::filesystem::path& folder);

// Whether `path` is `folder` or lies below it, component by component (no file-system access).
[[nodiscard]] bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace xol
