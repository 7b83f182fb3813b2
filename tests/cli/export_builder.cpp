/*
 * Builds export files for the tests token by token. Each record is written as a space-separated
 * text, compressed with zlib into a blob, and the blobs are laid end to end. A compressed footer
 * then lists each record's ids, its blob's offset and size, and its kind tag. The file ends with
 * the footer's offset in 8 bytes and its size in 4 bytes, both little-endian. CraftedId and
 * StoredOptions prepare field values for a CraftedRecord before CraftExport is called. Literal
 * tokens in the record and footer texts are written exactly as they stand.
 */
#include "export_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace xol::clitest {

namespace {

// compressBound sizes the buffer for the worst case of any input. compress2 at level 9 sets `size`
// to the real length, and the buffer is trimmed to it. Any zlib error throws.
std::string Deflate(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), 9) != Z_OK)
        throw std::runtime_error("deflate failed");
    out.resize(size);
    return out;
}

// Writes the byte count, a space, then the bytes: "abc" becomes "3 abc" and "" becomes "0 ".
// Binary data such as StoredOptions output passes through unchanged.
std::string Bytes(const std::string& s) { return std::to_string(s.size()) + " " + s; }

// Appends a zero byte after each character, which is UTF-16LE only for ASCII input. The prefix
// counts characters, not bytes: "ab" becomes "2 a\0b\0".
std::string Wide(const std::string& ascii) {
    std::string bytes;
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return std::to_string(ascii.size()) + " " + bytes;
}

// The record's archive text: class records of the record and of its base, then the fields.
std::string RecordText(const CraftedRecord& r) {
    std::string text = "0 0 0 0 1 " + Wide(r.name) + " " + Bytes(r.xolId) + " " + Bytes(r.xolVersion) + " " + Bytes(r.options);
    // The kind decides which trailing tokens follow the common part. Only templates carry width,
    // height and format.
    switch (r.kind) {
    case CraftedRecord::Kind::Group: return text + " 0 0  0 0 0 0  0\n";
    case CraftedRecord::Kind::Folder: return text + " " + Bytes(r.groupId) + " " + Bytes(r.folderId) + "\n";
    case CraftedRecord::Kind::Template:
        return text + " " + Bytes(r.groupId) + " " + Bytes(r.folderId) + " 0  0 1 1 0 0 2 " + std::to_string(r.width) + " " +
               std::to_string(r.height) + " " + std::to_string(r.format) + "\n";
    }
    return text;
}

const char* Tag(CraftedRecord::Kind kind) {
    return kind == CraftedRecord::Kind::Group ? "xolGrp" : kind == CraftedRecord::Kind::Folder ? "xolFld" : "xolImg";
}

} // namespace

// Pads or cuts the stem to exactly 23 characters. "grp" with the default pad becomes "grp"
// followed by 20 'x'.
std::string CraftedId(const std::string& stem, char pad) {
    std::string id = stem;
    id.resize(23, pad);
    return id;
}

// The options text is length-prefixed and ended with a newline before compression, so
// StoredOptions("ab") compresses "2 ab\n".
std::string StoredOptions(const std::string& plain) { return Deflate(std::to_string(plain.size()) + " " + plain + "\n"); }

std::string CraftExport(const std::vector<CraftedRecord>& records) {
    std::string file;
    std::string fragments;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string blob = Deflate(RecordText(records[i]));
        // Only the first fragment starts with "0 0 ". The offset is file.size() before the blob is
        // appended, so a first blob of 40 bytes is listed at 0 and the second at 40.
        fragments += (i == 0 ? "0 0 " : " ") + Bytes(records[i].xolId) + " " + Bytes(records[i].xolVersion) + " " +
                     std::to_string(file.size()) + " " + std::to_string(blob.size()) + " " + Bytes(Tag(records[i].kind));
        file += blob;
    }
    const std::string footer =
        Deflate("0 0 19 2025-01-14 09:31:00 5 1.0.0 0 0 " + std::to_string(records.size()) + " 0 " + fragments + "\n");
    // The footer starts right after the last blob. The trailer that follows stores that offset and
    // the footer's length.
    const std::uint64_t offset = file.size();
    file += footer;
    for (int i = 0; i < 8; ++i) file.push_back(static_cast<char>((offset >> (8 * i)) & 0xFF));
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((footer.size() >> (8 * i)) & 0xFF));
    return file;
}

} // namespace xol::clitest
