// An advisory lock on a folder for the length of one run, so two runs into one output folder
// take turns. It is the kernel's flock on the folder's own descriptor: no lock file is made, so
// none can end up among the outputs or be left behind, and the kernel drops the lock when the
// process ends, however it ends. A link is followed: two names of one folder share its lock.
#pragma once

#include <filesystem>

namespace xol {

class FolderLock {
public:
    enum class State {
        Held,        // this lock holds the folder
        Busy,        // another run holds it
        Unavailable, // the folder cannot be opened or its file system has no such locks
    };

    explicit FolderLock(const std::filesystem::path& folder); // opens the folder; takes nothing yet
    ~FolderLock();                                            // releases the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock when it is free, without waiting.
    [[nodiscard]] State TryTake();
    // Waits until the lock is free and takes it (a run on a thread that may block).
    [[nodiscard]] State Take();
    void Release();
    [[nodiscard]] bool Held() const { return held_; }
    // errno of an Unavailable state.
    [[nodiscard]] int Error() const { return error_; }

private:
    [[nodiscard]] State Lock(int how);

    int fd_ = -1;
    int error_ = 0;
    bool held_ = false;
};

} // namespace xol
