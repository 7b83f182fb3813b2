// Writing and reading export files (.xolDudi; the layout is in library/export_format.h).
// The writer builds the file under a hidden name beside the target and renames it onto the
// target only when complete; the reader checks the trailer and footer before it trusts them.
#pragma once

#include "library/export_format.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace xol {

class ExportFileWriter {
public:
    explicit ExportFileWriter(const std::filesystem::path& target);
    ~ExportFileWriter(); // removes the partial file unless Finish succeeded
    ExportFileWriter(const ExportFileWriter&) = delete;
    ExportFileWriter& operator=(const ExportFileWriter&) = delete;

    [[nodiscard]] bool ok() const { return static_cast<bool>(out_); }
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
    bool Write(std::string_view bytes);

    std::filesystem::path target_;
    std::filesystem::path part_;
    std::ofstream out_;
    FileExportFooter footer_;
    std::uint64_t position_ = 0;
    bool committed_ = false;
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
