/*
 * Checks a command's source file before any work, and makes command-line paths absolute for
 * messages.
 */
#include "cli/source_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace xol::cli {

std::string CheckReadableFile(const std::string& path, const std::string& role) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // An error from status is reported as "no such file" as well.
    if (error || !std::filesystem::exists(status)) return "cannot read " + role + " '" + path + "': no such file";
    if (std::filesystem::is_directory(status)) return "cannot read " + role + " '" + path + "': it is a folder";
    // The system's own reason follows when read permission is refused.
    if (::access(path.c_str(), R_OK) != 0)
        return "cannot read " + role + " '" + path + "': " + std::strerror(errno);
    return {};
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    // lexically_normal drops "." and ".." by text alone, without resolving links.
    return error ? path : absolute.lexically_normal().string();
}

} // namespace xol::cli
