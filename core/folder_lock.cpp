/*
 * Wraps flock on a directory descriptor: the constructor only opens the folder, TryTake and Take
 * both go through Lock with or without LOCK_NB, and Release or the destructor gives the lock back.
 */
#include "core/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace xol {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failed open leaves fd_ at -1, so every later Lock reports Unavailable with this errno.
    if (fd_ < 0) error_ = errno;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor drops the lock
}

FolderLock::State FolderLock::Lock(int how) {
    // Taking the lock a second time calls no second flock.
    if (held_) return State::Held;
    if (fd_ < 0) return State::Unavailable;
    while (::flock(fd_, how) != 0) {
        if (errno == EINTR) continue;
        // Only TryTake's LOCK_NB call can end here; Take waits instead.
        if (errno == EWOULDBLOCK) return State::Busy;
        error_ = errno; // a file system without flock (some network mounts)
        return State::Unavailable;
    }
    held_ = true;
    return State::Held;
}

FolderLock::State FolderLock::TryTake() { return Lock(LOCK_EX | LOCK_NB); }

FolderLock::State FolderLock::Take() { return Lock(LOCK_EX); }

void FolderLock::Release() {
    if (!held_) return;
    (void)::flock(fd_, LOCK_UN);
    held_ = false;
}

} // namespace xol
