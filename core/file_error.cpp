/*
 * Turns an errno value into words for the user and builds the one-line message that names the
 * failed file; common file-system errors get fixed texts, and every other value gets the C
 * library's text.
 */
#include "core/file_error.h"

#include <cerrno>
#include <cstring>

namespace xol {

std::string FileErrorReason(int error) {
    switch (error) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file is larger than this system allows";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the disk is read-only";
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case EISDIR: return "it is a folder";
    case EEXIST: return "something other than a file has that name (a device, a pipe)";
    case ENAMETOOLONG: return "the name is too long";
    case ELOOP: return "too many symbolic links";
    case EIO: return "input/output error (the disk may be failing or gone)";
    default: break;
    }
    // GNU strerror_r may return a pointer into buffer or to its own text; either way it is copied
    // into the std::string before buffer goes out of scope.
    char buffer[256];
    // GNU strerror_r returns the text (maybe in its own storage).
    return ::strerror_r(error, buffer, sizeof buffer);
}

std::string FileErrorText(std::string_view action, const std::filesystem::path& path, int error) {
    // FileErrorText("cannot write", "/tmp/a", ENOSPC) gives "cannot write '/tmp/a': the disk is
    // full".
    return std::string(action) + " '" + path.string() + "': " + FileErrorReason(error);
}

} // namespace xol
