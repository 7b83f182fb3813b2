// What the command line says about a source after the engine has read it: the names of the
// engine's source kinds and the warning line when a file-type icon stood in for a picture. The
// rule that decides when it stood in is shared with the desktop (generation/picture_source.h).
#pragma once

#include "generation/picture_source.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace xol::cli {

using xol::FileIconStoodIn;
using xol::HasPictureExtension;
using xol::LooksLikePicture;

// "none", "vector", "coverArt", "raster", "fileTypeIcon", "programResources"; "unknown" past them.
[[nodiscard]] std::string_view SourceKindName(std::uint8_t sourceKind);

// The warning line for that case, with the engine's reason when it gave one.
[[nodiscard]] std::string FileIconWarning(const std::string& sourceShown, const std::string& reason);

} // namespace xol::cli
