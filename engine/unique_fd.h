// UniqueFd: owns one file descriptor and closes it when it goes.
#pragma once

#include <unistd.h>

#include <utility>

namespace xol::engine {

// Holds at most one descriptor and closes it when destroyed or reset. Moving hands the descriptor
// over and leaves the source at -1. Copies are deleted, so ownership passes only by move.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // The other's descriptor is taken out before Reset closes the one held now.
        if (this != &other) Reset(std::exchange(other.fd_, -1));
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    [[nodiscard]] int Get() const noexcept { return fd_; }
    [[nodiscard]] explicit operator bool() const noexcept { return fd_ >= 0; }
    // Gives up ownership without closing; the caller must close the returned value (-1 when
    // empty).
    [[nodiscard]] int Release() noexcept { return std::exchange(fd_, -1); }
    void Reset(int fd = -1) noexcept {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

} // namespace xol::engine
