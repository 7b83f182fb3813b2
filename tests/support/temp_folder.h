// The throwaway folder of every test: created empty under a random name, removed with all it
// holds when the test ends (memory-backed /dev/shm when the machine has it: the tests exercise
// logic, not the disk's syncs).
#pragma once

#include "core/text.h"

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace xol::test {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm, ec) && access("/dev/shm", W_OK) == 0
                              ? shm
                              : std::filesystem::temp_directory_path();
        path_ = base / ("xol-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // a test may have taken write access away to provoke a failure
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The folder, or a file in it, as the program's wide text.
    [[nodiscard]] std::u16string wide() const { return FromUtf8(path_.string()); }
    [[nodiscard]] std::u16string file(const std::string& name) const { return FromUtf8((path_ / name).string()); }

private:
    std::filesystem::path path_;
};

} // namespace xol::test
