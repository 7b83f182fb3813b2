// Writing and reading export files (.xolDudi; the layout is in library/export_format.h).
// The writer builds the file through an AtomicFile (a hidden name beside the target, renamed onto
// the target only when complete; a killed export's leftover goes with the next write into that
// folder); the reader checks the trailer and footer before it trusts them.
#pragma once

#include "core/atomic_file.h"
#include "library/export_format.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace xol {

class ExportFileWriter {
public:
    // `write` puts the bytes into the file (tests give a failing one).
    explicit ExportFileWriter(const std::filesystem::path& target, WriteCall write = {});

    [[nodiscard]] bool ok() const { return file_.ok(); }
    // Why the file could not be written, naming it ("cannot write 'PATH': the disk is full"); empty when it could.
    [[nodiscard]] std::string ErrorText() const { return file_.ErrorText(); }
    [[nodiscard]] int Error() const { return file_.Error(); }
    // Appends one record blob and lists it in the footer under `tag`.
    template <class Record>
    [[nodiscard]] bool Append(const Record& record, std::string_view tag) {
        const auto blob = EncodeBlob(record);
        if (!blob.ok() || !Write(blob.bytes)) return false;
        footer_.fragments.items.push_back(
            {record.xolId, record.xolVersion, position_, static_cast<std::uint32_t>(blob.bytes.size()), std::string(tag)});
        position_ += blob.bytes.size();
        return true;
    }
    // Writes the footer (dated `date`) and the trailer, then puts the file in place.
    [[nodiscard]] bool Finish(std::string date);

private:
    bool Write(std::string_view bytes) { return file_.Write(bytes); }

    AtomicFile file_; // removes the partial file unless Finish succeeded
    FileExportFooter footer_;
    std::uint64_t position_ = 0;
};

enum class FooterState : std::uint8_t { Read, Empty, Unreadable };

class ExportFileReader {
public:
    // `in` must stay open while the reader is used; `size` is the whole file's size.
    ExportFileReader(std::istream& in, std::uint64_t size) : in_(in), size_(size) {}

    // Reads and checks the footer: inside the file, every fragment inside the record area.
    [[nodiscard]] FooterState ReadFooter(FileExportFooter& footer);
    // The blob of one listed record, or nothing when it cannot be read.
    [[nodiscard]] std::optional<std::string> ReadBlob(const FileExInFragment& fragment);

private:
    [[nodiscard]] std::optional<std::string> ReadAt(std::uint64_t offset, std::size_t size);

    std::istream& in_;
    std::uint64_t size_;
};

} // namespace xol
