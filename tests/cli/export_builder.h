// Export files made by hand for the command-line tests, which link nothing of the program: the
// record texts and the footer written token by token as the file format lays them out, each
// deflated with zlib, then the 12-byte trailer. Enough to craft what a hostile file may hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xol::clitest {

struct CraftedRecord {
    enum class Kind { Group, Folder, Template } kind = Kind::Group;
    std::string name;        // ASCII, written as UTF-16LE
    std::string xolId;       // bytes as they are (23 for a valid record)
    std::string xolVersion;
    std::string groupId, folderId;
    std::string options;     // the stored column, bytes as they are
    int format = 3;          // templates: png
    int width = 16, height = 16;
};

// A 23-character id made of `stem` and padding.
[[nodiscard]] std::string CraftedId(const std::string& stem, char pad = 'x');
// The options column of `plain` options bytes, as the library stores them (compressed).
[[nodiscard]] std::string StoredOptions(const std::string& plain);
// The export file holding these records, in this order.
[[nodiscard]] std::string CraftExport(const std::vector<CraftedRecord>& records);

} // namespace xol::clitest
