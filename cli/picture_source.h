// What the command line knows about a source before and after the engine has read it: whether
// its name or leading bytes say it is a picture, the names of the engine's source kinds, and
// the one rule that decides when a file-type icon stands in for a picture that could not be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xol::cli {

// True when the file's extension names a picture format (written or only read: png, jpg, heic,
// svg, …) or its first bytes carry a picture signature (PNG, JPEG, GIF, BMP, TIFF, WEBP, ISO
// media, ICO, PSD, …). A zero-byte "x.png" counts by its name.
[[nodiscard]] bool LooksLikePicture(const std::string& path);

// True when the extension of `fileName` names a picture format of any kind (lower-case compare).
[[nodiscard]] bool HasPictureExtension(std::string_view fileName);

// "none", "vector", "coverArt", "raster", "fileTypeIcon", "programResources"; "unknown" past them.
[[nodiscard]] std::string_view SourceKindName(std::uint8_t sourceKind);

// The engine showed the file-type icon for a file that should have been a picture.
[[nodiscard]] bool FileIconStoodIn(std::uint8_t sourceKind, const std::string& sourcePath);

// The warning line for that case, with the engine's reason when it gave one.
[[nodiscard]] std::string FileIconWarning(const std::string& sourceShown, const std::string& reason);

} // namespace xol::cli
