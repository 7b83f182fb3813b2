#include "generation/stale_files.h"

#include "core/text.h"
#include "library/image_format.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace xol {
namespace {

bool NamesAWrittenFormat(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension.size() < 2 || file.filename().string().front() == '.') return false;
    const auto format = ImageFormatFromName(extension);
    return format.has_value();
}

} // namespace

std::vector<std::u16string> UnclaimedPictures(const std::vector<std::u16string>& folders, const std::vector<std::u16string>& claimed) {
    std::set<std::string> written;
    for (const auto& path : claimed) written.insert(std::filesystem::path(ToUtf8(path)).lexically_normal().string());
    std::set<std::string> seenFolders, unclaimed;
    for (const auto& folder : folders) {
        const std::filesystem::path native = std::filesystem::path(ToUtf8(folder)).lexically_normal();
        if (!seenFolders.insert(native.string()).second) continue;
        std::error_code error;
        for (std::filesystem::directory_iterator it(native, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error) || !NamesAWrittenFormat(it->path())) continue;
            const std::string path = it->path().lexically_normal().string();
            if (!written.count(path)) unclaimed.insert(path);
        }
    }
    std::vector<std::u16string> files;
    for (const auto& path : unclaimed) files.push_back(FromUtf8(path));
    return files;
}

} // namespace xol
