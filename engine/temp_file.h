// TempFile: a private temporary file of one engine call, named by a random UUID in the user's
// temporary directory, created exclusively (mode 0600, never an existing name or a link) and
// deleted when the object goes away.
#pragma once

#include <optional>
#include <string>

namespace xol::engine {

class TempFile {
public:
    // Nullopt when the file cannot be created.
    [[nodiscard]] static std::optional<TempFile> Create();
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    ~TempFile();

    [[nodiscard]] int Descriptor() const noexcept { return fd_; }
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    // The whole content, read through the open descriptor; nullopt on a read error.
    [[nodiscard]] std::optional<std::string> ReadAll() const;

private:
    TempFile(int fd, std::string path) noexcept : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

} // namespace xol::engine
