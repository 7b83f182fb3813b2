#include "core/folders.h"

#include "core/text.h"

#include <filesystem>

namespace xol {

FolderCreation CreateFolders(const std::u16string& folder) {
    FolderCreation result;
    const std::filesystem::path target(ToUtf8(folder));
    // the folders missing now, the deepest first
    std::vector<std::filesystem::path> missing;
    std::error_code probe;
    for (std::filesystem::path at = target; !at.empty() && !std::filesystem::exists(at, probe); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    std::filesystem::create_directories(target, result.error);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (std::filesystem::is_directory(*it)) result.created.push_back(FromUtf8(it->string()));
    return result;
}

} // namespace xol
