/*
 * Writes and reads export files. The writer appends record blobs, then the footer blob and a
 * 12-byte trailer pointing at the footer, and commits the AtomicFile. The reader finds the footer
 * through the trailer and checks every offset against the file size before reading. Integers are
 * little-endian: EncodeTrailer builds them byte by byte and LittleEndian reads them back.
 */
#include "library/export_file.h"

namespace xol {
namespace {

std::uint64_t LittleEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    // Walks from the last byte to the first, so the first byte ends up lowest: bytes 01 02 read as
    // 0x0201.
    for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace

std::string EncodeTrailer(std::uint64_t offset, std::uint32_t size) {
    std::string bytes;
    // The offset goes first as 8 bytes, then the size as 4 bytes, each lowest byte first.
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((offset >> (8 * i)) & 0xFF));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
    return bytes;
}

ExportFileWriter::ExportFileWriter(const std::filesystem::path& target, WriteCall write) : file_(target, std::move(write)) {}

bool ExportFileWriter::Finish(std::string date) {
    footer_.date = std::move(date);
    const auto footerBlob = EncodeBlob(footer_);
    // After the last record, position_ is where the footer starts, so the trailer points at it.
    // Commit runs only after both writes succeed.
    return footerBlob.ok() && Write(footerBlob.bytes) &&
           Write(EncodeTrailer(position_, static_cast<std::uint32_t>(footerBlob.bytes.size()))) && file_.Commit();
}

std::optional<std::string> ExportFileReader::ReadAt(std::uint64_t offset, std::size_t size) {
    // Written as size > size_ - offset so the bound check cannot overflow.
    if (offset > size_ || size > size_ - offset) return std::nullopt;
    std::string bytes(size, '\0');
    // clear resets the stream's flags after an earlier failed read, so seekg can work.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    if (!in_ || !in_.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

FooterState ExportFileReader::ReadFooter(FileExportFooter& footer) {
    if (size_ < kTrailerSize) return FooterState::Unreadable;
    const auto trailer = ReadAt(size_ - kTrailerSize, kTrailerSize);
    if (!trailer) return FooterState::Unreadable;
    const std::uint64_t offset = LittleEndian(std::string_view(*trailer).substr(0, 8));
    const std::uint64_t size = LittleEndian(std::string_view(*trailer).substr(8, 4));
    // A zero footer size is reported as Empty rather than Unreadable.
    if (size == 0) return FooterState::Empty;
    const std::uint64_t area = size_ - kTrailerSize;
    if (offset > area || size > area - offset) return FooterState::Unreadable;
    const auto blob = ReadAt(offset, static_cast<std::size_t>(size));
    if (!blob || !DecodeBlob(*blob, footer)) return FooterState::Unreadable;
    for (const auto& fragment : footer.fragments.items)
        if (fragment.offset > offset || fragment.size > offset - fragment.offset) return FooterState::Unreadable;
    return FooterState::Read;
}

std::optional<std::string> ExportFileReader::ReadBlob(const FileExInFragment& fragment) {
    return ReadAt(fragment.offset, fragment.size);
}

} // namespace xol
