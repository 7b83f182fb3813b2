#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace xol::engine {

std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::string(kCannotOpenText);
    std::size_t done = 0;
    bool failed = false;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0) failed = true;
    if (failed) {
        ::unlink(path.c_str());
        return std::string(kCannotWriteText);
    }
    return std::nullopt;
}

} // namespace xol::engine
