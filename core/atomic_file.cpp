#include "core/atomic_file.h"

#include "core/file_error.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace xol {

namespace {

constexpr std::string_view kSuffix = ".part";

// The folder the target lives in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& target) {
    const auto parent = target.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::filesystem::path TemporaryFor(const std::filesystem::path& target, std::mt19937_64& random) {
    const std::string digits = std::to_string(random() % 10000000000ULL);
    return FolderOf(target) / ("." + target.filename().string() + "." + digits + std::string(kSuffix));
}

ssize_t PlainWrite(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

// Opens a temporary file no one else has and locks it; -1 with errno set when that fails.
int OpenLocked(const std::filesystem::path& target, std::filesystem::path& temporary) {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = TemporaryFor(target, random);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // A sweeper may have taken the file between open and lock (it looked abandoned): then it
        // is unlinked by now, and another name is tried.
        struct stat status {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target, WriteCall write, FolderFlush folderFlush)
    : target_(std::move(target)), write_(write ? std::move(write) : WriteCall(PlainWrite)), folderFlush_(folderFlush) {
    (void)RemoveLeftovers(FolderOf(target_));
    // A file or a link is replaced; a folder, a device or a pipe of that name is not.
    struct stat existing {};
    if (::lstat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        (void)Fail(S_ISDIR(existing.st_mode) ? EISDIR : EEXIST);
        return;
    }
    fd_ = OpenLocked(target_, temporary_);
    if (fd_ < 0) {
        (void)Fail(errno);
        return;
    }
    // A file that is replaced keeps its permissions.
    struct stat old {};
    if (::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd_, old.st_mode & 07777);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool AtomicFile::Fail(int error) {
    if (error_ == 0) error_ = error == 0 ? EIO : error;
    return false;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (error_ != 0 || fd_ < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write_(fd_, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        if (put == 0) return Fail(ENOSPC); // a write that takes nothing: the disk has no room
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (error_ != 0 || fd_ < 0) return false;
    // The data (and the size it needs) reach the disk before the name does.
    if (::fdatasync(fd_) != 0) return Fail(errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
    committed_ = true;
    // The rename itself reaches the disk with the folder.
    if (folderFlush_ == FolderFlush::Now) (void)FlushFolder(FolderOf(target_));
    const int closed = ::close(fd_); // releases the lock
    fd_ = -1;
    return closed == 0 || Fail(errno);
}

std::string AtomicFile::ErrorText() const {
    return error_ == 0 ? std::string() : FileErrorText("cannot write", target_, error_);
}

FileWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, WriteCall write) {
    AtomicFile file(target, std::move(write));
    if (file.Write(bytes) && file.Commit()) return {};
    return {file.Error(), file.ErrorText()};
}

bool IsTemporaryFileName(std::string_view name) {
    if (name.size() < 1 + 1 + 1 + 1 + kSuffix.size() || name.front() != '.' || !name.ends_with(kSuffix)) return false;
    name.remove_suffix(kSuffix.size());
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < 2) return false; // ".NAME" before the digits
    const std::string_view digits = name.substr(dot + 1);
    return !digits.empty() && digits.size() <= 20 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t RemoveLeftovers(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const int dirFd = ::dirfd(dir);
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryFileName(entry->d_name)) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue; // gone already, or a link
        struct stat opened {}, named {};
        // Only a regular file that no writer holds, and still the one of that name.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev && ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

int FlushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace xol
