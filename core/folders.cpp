/*
 * Makes folders and reports which ones a call made. CreateFolders records the missing ancestors
 * before calling create_directories, then lists those that exist afterwards. CreateFoldersBelow
 * walks the relative path one component at a time with lstat and mkdir, so it can refuse links
 * that lead out of the root. Stopped fills in the error and the stopping point of a failed result
 * and keeps the folders already made.
 */
#include "core/folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace xol {

namespace fs = std::filesystem;

namespace {

FolderCreation Stopped(FolderCreation result, int error, const fs::path& at) {
    result.error = std::error_code(error, std::generic_category());
    result.at = at;
    return result;
}

} // namespace

FolderCreation CreateFolders(const fs::path& folder) {
    FolderCreation result;
    // the folders missing now, the deepest first
    std::vector<fs::path> missing;
    std::error_code probe;
    // Walks up to the first existing ancestor; for /x/y/z with /x present, missing holds /x/y/z,
    // then /x/y.
    for (fs::path at = folder; !at.empty() && !fs::exists(at, probe); at = at.parent_path()) {
        missing.push_back(at);
        // At the root the parent is the path itself, so without this break the loop would not end.
        if (at == at.parent_path()) break;
    }
    fs::create_directories(folder, result.error);
    if (result.error) result.at = folder;
    // Reversed so parents come first; only entries that are folders now count, so a partial
    // failure lists just what was made.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (fs::is_directory(*it, probe)) result.created.push_back(*it);
    return result;
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    auto inner = path.begin();
    for (auto outer = folder.begin(); outer != folder.end(); ++outer, ++inner) {
        // A folder given with a trailing separator ends in an empty component, which is skipped;
        // components compare whole, so /a/bc is not within /a/b.
        if (outer->empty() && std::next(outer) == folder.end()) break; // a trailing separator
        if (inner == path.end() || *inner != *outer) return false;
    }
    return true;
}

FolderCreation CreateFoldersBelow(const fs::path& root, const fs::path& folder) {
    FolderCreation result;
    std::error_code error;
    // Link targets are compared against this resolved root, not against the name the caller gave.
    const fs::path realRoot = fs::canonical(root, error);
    if (error) return Stopped(std::move(result), error.value(), root);
    const fs::path relative = folder.lexically_normal().lexically_relative(root.lexically_normal());
    // Empty means folder cannot be expressed relative to root; a leading .. means it lies above
    // root.
    if (relative.empty() || *relative.begin() == "..") return Stopped(std::move(result), EINVAL, folder);

    fs::path at = root;
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".") continue;
        at /= part;
        struct stat status {};
        // lstat rather than stat, so a link is seen as a link and not followed.
        if (::lstat(at.c_str(), &status) != 0) {
            if (errno != ENOENT) return Stopped(std::move(result), errno, at);
            // Mode 0777 is reduced by the umask; when mkdir fails with EEXIST, the name is
            // examined again like one that was already there.
            if (::mkdir(at.c_str(), 0777) == 0) {
                result.created.push_back(at);
                continue;
            }
            // another run may have made it just now
            if (errno != EEXIST || ::lstat(at.c_str(), &status) != 0) return Stopped(std::move(result), errno, at);
        }
        if (S_ISDIR(status.st_mode)) continue;
        if (!S_ISLNK(status.st_mode)) return Stopped(std::move(result), ENOTDIR, at);
        // A link is entered only when it leads to a folder inside the root.
        const fs::path target = fs::canonical(at, error);
        if (error || !IsWithin(target, realRoot)) {
            result.linkOutside = true;
            // leadsTo stays empty when the link cannot be resolved, as with a dangling link.
            result.leadsTo = error ? fs::path() : target;
            return Stopped(std::move(result), ELOOP, at);
        }
        // at keeps the link's own name, so the next component is reached through the link.
        if (!fs::is_directory(target, error)) return Stopped(std::move(result), ENOTDIR, at);
    }
    return result;
}

} // namespace xol
