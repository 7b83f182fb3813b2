/*
 * Names the engine's source kinds and words the warning shown when a file-type icon stood in for
 * an unreadable picture.
 */
#include "cli/picture_source.h"

#include "engine/engine_api/xol_engine.h"

namespace xol::cli {

std::string_view SourceKindName(std::uint8_t sourceKind) {
    // A value matching none of the listed kinds falls through to "unknown".
    switch (static_cast<EngineSourceKind>(sourceKind)) {
    case EngineSourceKind::None: return "none";
    case EngineSourceKind::Vector: return "vector";
    case EngineSourceKind::CoverArt: return "coverArt";
    case EngineSourceKind::Raster: return "raster";
    case EngineSourceKind::FileTypeIcon: return "fileTypeIcon";
    case EngineSourceKind::ProgramResources: return "programResources";
    }
    return "unknown";
}

std::string FileIconWarning(const std::string& sourceShown, const std::string& reason) {
    std::string line = "'" + sourceShown + "' could not be read as a picture";
    // The reason is added in parentheses only when the engine gave one.
    if (!reason.empty()) line += " (" + reason + ")";
    return line + "; its file-type icon was used instead";
}

} // namespace xol::cli
