// What a picture file's header says, read without decoding it: the format its signature names (not
// its file name), its pixel size (an icon file's largest frame), the sides of an icon file's frames
// and whether it carries an alpha channel. Headers only, every offset checked; used to check the
// rules of a written output and, by `verify`, the files of an existing folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

struct PictureFacts {
    std::uint8_t imageFormat = 0;        // library numbering (1 bmp … 10 icns); 0: none the program writes
    std::uint32_t width = 0, height = 0; // an icon file's largest frame
    std::vector<std::uint16_t> frames;   // an ICO's frames or an ICNS's element sides, ascending, each once
    std::optional<bool> alphaChannel;    // nullopt when the header does not tell
};

// Reads `count` bytes at `offset`; fewer (or none) at the end of the file.
using ByteReader = std::function<std::string(std::uint64_t offset, std::size_t count)>;

// `hint` names the format a file without a signature (TGA) is taken for when its header fits.
[[nodiscard]] PictureFacts ReadPictureFacts(const ByteReader& read, std::uint64_t size, std::uint8_t hint = 0);
[[nodiscard]] PictureFacts ReadPictureFacts(std::string_view bytes, std::uint8_t hint = 0);

struct PictureFile {
    bool found = false;      // a regular file is there
    std::uint64_t bytes = 0; // its size
    PictureFacts facts;
    std::string problem;     // why it could not be read ("not a regular file", the system's reason)
};

// The file at `path` (UTF-8), links followed; `hint` as above.
[[nodiscard]] PictureFile InspectPictureFile(const std::string& path, std::uint8_t hint = 0);

} // namespace xol
