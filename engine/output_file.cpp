#include "output_file.h"

#include "core/file_error.h"

#include <cerrno>

namespace xol::engine {

std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes, xol::WriteCall write) {
    // The generation job flushes each of its folders once, when its last file is in.
    xol::AtomicFile file{std::filesystem::path(path), std::move(write), xol::FolderFlush::ByCaller};
    if (!file.ok()) {
        // A full disk says so even when it stops the file before its first byte.
        if (file.Error() == ENOSPC || file.Error() == EDQUOT) return xol::FileErrorReason(file.Error());
        return std::string(kCannotOpenText);
    }
    if (file.Write(bytes) && file.Commit()) return std::nullopt;
    return xol::FileErrorReason(file.Error());
}

} // namespace xol::engine
