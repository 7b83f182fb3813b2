// A file written whole or not at all. The bytes go to a hidden temporary file beside the target
// (".NAME.DIGITS.part", locked while it is written), are flushed to the disk, and the temporary
// file is renamed over the target: the target's name only ever holds a complete file, its old
// content stays until the new one is complete, and a link at that name is replaced, never
// followed (a folder, a device or a pipe of that name is left alone: the write fails). A writer that is killed leaves its temporary file behind, unlocked;
// RemoveLeftovers, which every AtomicFile runs on its folder first, deletes such files.
// Standing alone (no other module), so the image engine can compile it in as well.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace xol {

// Puts bytes into a descriptor as ::write does (a count, or -1 with errno set). Tests give a
// failing writer (a full disk) or one that kills its process half-way.
using WriteCall = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// Whether Commit flushes the folder after the rename (the rename itself reaches the disk), or
// leaves that to a caller that writes many files into few folders and flushes each folder once
// when it is done (the generation job). The file's data is flushed before the rename either way,
// so its name never holds less than a whole file, even after a power cut.
enum class FolderFlush { Now, ByCaller };

class AtomicFile {
public:
    // Opens the temporary file beside `target`; ok() tells whether that worked.
    explicit AtomicFile(std::filesystem::path target, WriteCall write = {}, FolderFlush folderFlush = FolderFlush::Now);
    ~AtomicFile(); // removes the temporary file unless Commit succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    [[nodiscard]] bool ok() const { return error_ == 0; }
    // Appends bytes; false (and nothing more is written) after the first failure.
    [[nodiscard]] bool Write(std::string_view bytes);
    // Flushes the file to the disk, renames it over the target and flushes the folder (unless
    // the caller does that).
    [[nodiscard]] bool Commit();

    // errno of the first failure (0 when none) and the message naming the target:
    // "cannot write 'PATH': the disk is full".
    [[nodiscard]] int Error() const { return error_; }
    [[nodiscard]] std::string ErrorText() const;
    [[nodiscard]] const std::filesystem::path& Target() const { return target_; }
    [[nodiscard]] const std::filesystem::path& TemporaryPath() const { return temporary_; }

private:
    bool Fail(int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    WriteCall write_;
    FolderFlush folderFlush_ = FolderFlush::Now;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

struct FileWriteResult {
    int error = 0;       // errno of the failure, 0 on success
    std::string message; // names the file and the reason; empty on success
    [[nodiscard]] bool ok() const { return error == 0; }
};

// The whole file at once through an AtomicFile.
[[nodiscard]] FileWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                                  WriteCall write = {});

// Whether a file name is that of an AtomicFile's temporary file (".NAME.DIGITS.part").
[[nodiscard]] bool IsTemporaryFileName(std::string_view name);
// Deletes the temporary files that killed writers left in `folder` (those no writer holds
// locked); returns how many went. Links and folders of such names are left alone.
std::size_t RemoveLeftovers(const std::filesystem::path& folder);
// Flushes a folder's entries (the renames done in it) to the disk; errno, 0 on success.
int FlushFolder(const std::filesystem::path& folder);

} // namespace xol
