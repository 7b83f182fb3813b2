/*
 * Creates a temporary file for one call in glib's temporary directory, named by a random UUID, and
 * keeps it open. The file is unlinked and closed when the object is destroyed, and a moved-from
 * object owns nothing.
 */
#include "temp_file.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <glib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace xol::engine {

std::optional<TempFile> TempFile::Create() {
    std::string folder = g_get_tmp_dir();
    if (folder.empty()) return std::nullopt;
    if (folder.back() != '/') folder += '/';
    boost::uuids::random_generator generator;
    std::string path = folder + boost::uuids::to_string(generator());
    // O_EXCL and O_NOFOLLOW make creation fail on an existing name or a link rather than open it,
    // and that failure gives nullopt.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    return TempFile(fd, std::move(path));
}

TempFile::TempFile(TempFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    // With fd_ at -1, the moved-from destructor skips both unlink and close.
    other.fd_ = -1;
    other.path_.clear();
}

TempFile::~TempFile() {
    if (fd_ >= 0) {
        ::unlink(path_.c_str());
        ::close(fd_);
    }
}

std::optional<std::string> TempFile::ReadAll() const {
    std::string out;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        // pread from offset 0 ignores the descriptor's position, so content written through
        // Descriptor() needs no rewind. EINTR retries the same read.
        const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) return out;
        out.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

} // namespace xol::engine
