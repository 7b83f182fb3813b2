// Making a folder with its missing parents, and knowing which of them this call made (so that a
// front end can take away again what it made and left empty). Used by the generation job for its
// output folders and by the command line for OUTDIR.
#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace xol {

struct FolderCreation {
    std::vector<std::u16string> created; // the folders this call made, parents first
    std::error_code error;               // why the folder could not be made; none: it is there now
};

[[nodiscard]] FolderCreation CreateFolders(const std::u16string& folder);

} // namespace xol
