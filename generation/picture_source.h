// Whether a source file should have been a picture: its name or leading bytes say so. Both front
// ends use it to tell a file-type icon that stood in for an unreadable picture (a damaged PNG, a
// header beyond the source limits) from the icon of a file that is no picture at all (a text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xol {

// True when the file's extension names a picture format (written or only read: png, jpg, heic,
// svg, …) or its first bytes carry a picture signature (PNG, JPEG, GIF, BMP, TIFF, WEBP, ISO
// media, ICO, PSD, …). A zero-byte "x.png" counts by its name.
[[nodiscard]] bool LooksLikePicture(const std::string& path);

// True when the extension of `fileName` names a picture format of any kind (lower-case compare).
[[nodiscard]] bool HasPictureExtension(std::string_view fileName);

// The engine showed the file-type icon (EngineSourceKind::FileTypeIcon) for a file that should
// have been a picture. `sourcePath` in UTF-8.
[[nodiscard]] bool FileIconStoodIn(std::uint8_t sourceKind, const std::string& sourcePath);

} // namespace xol
