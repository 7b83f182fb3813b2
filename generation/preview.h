// The drop zone's preview: the source rendered into PNG bytes in memory at the preview size
// and, when asked, a second larger rendering. A plain blocking function; the drop control
// calls it on its own worker thread and keeps the result only if the token is still current.
#pragma once

#include "generation/engine_call.h"

#include <cstdint>
#include <string>

namespace xol {

inline constexpr std::u16string_view kDefaultDropMode = u"DUDI";

struct PreviewRequest {
    std::u16string sourcePath;
    std::u16string mode{kDefaultDropMode}; // any other mode yields no preview
    std::uint16_t width = 0, height = 0;   // the preview size
    bool wantLarge = false;
    std::uint16_t largeWidth = 2048, largeHeight = 2048;
    std::u16string token; // the drop zone's load token at the start, handed back unchanged
};

struct PreviewResult {
    std::string first; // PNG bytes of the preview (empty when the engine produced nothing)
    std::uint32_t firstSize = 0;
    std::string large; // PNG bytes of the large copy, when asked and the source decoded
    std::uint32_t largeSize = 0;
    bool wantLarge = false;
    std::u16string token;
    // What the engine said about the source (first rendering): its pixel size, the loader that
    // supplied the picture (EngineSourceKind) and its message (why it failed, or why a file that
    // looks like a picture came out as its file-type icon).
    std::uint16_t sourceWidth = 0, sourceHeight = 0;
    std::uint8_t sourceKind = 0;
    std::u16string message;
    // The source's own size: what an SVG declares (the rendering above is the preview's size),
    // else the decoded picture's.
    std::uint16_t ownWidth = 0, ownHeight = 0;

    // The first preview has bytes and, when a large copy was asked for, so has the large one.
    [[nodiscard]] bool Ready() const { return !first.empty() && (!wantLarge || !large.empty()); }
};

// Runs the engine once (twice with a large copy) and writes the "targetSize {} {}" debug line. A
// vector source is also opened through `prepared`, which reads its declared size without
// rendering it.
[[nodiscard]] PreviewResult RenderPreview(const PreviewRequest& request, EngineCall engine = kDefaultEngineCall,
                                          PreparedEngine prepared = {});

} // namespace xol
