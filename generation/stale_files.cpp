/*
 * Lists the files in the output folders whose extension names a written format and which match no
 * claimed path, sorted and each once.
 */
#include "generation/stale_files.h"

#include "library/image_format.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace xol {
namespace {

bool NamesAWrittenFormat(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    // A name starting with a dot is left out even when its extension names a format.
    if (extension.size() < 2 || file.filename().string().front() == '.') return false;
    const auto format = ImageFormatFromName(extension);
    return format.has_value();
}

} // namespace

std::vector<std::filesystem::path> UnclaimedPictures(const std::vector<std::filesystem::path>& folders,
                                                     const std::vector<std::filesystem::path>& claimed) {
    std::set<std::filesystem::path> written;
    // Paths are matched after lexical normalisation only, so "a/./b.png" equals "a/b.png" but
    // links are not resolved.
    for (const auto& path : claimed) written.insert(path.lexically_normal());
    std::set<std::filesystem::path> seenFolders, unclaimed;
    for (const auto& folder : folders) {
        const std::filesystem::path native = folder.lexically_normal();
        // A folder given twice is listed once.
        if (!seenFolders.insert(native).second) continue;
        std::error_code error;
        for (std::filesystem::directory_iterator it(native, error), end; !error && it != end; it.increment(error)) {
            // An error from the file-type check also ends the listing of that folder, since the
            // loop tests `error`.
            if (!it->is_regular_file(error) || !NamesAWrittenFormat(it->path())) continue;
            std::filesystem::path path = it->path().lexically_normal();
            if (!written.count(path)) unclaimed.insert(std::move(path));
        }
    }
    return {unclaimed.begin(), unclaimed.end()};
}

} // namespace xol
