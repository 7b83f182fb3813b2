// An SVG source made safe to hand to librsvg. Its bytes are read here (a compressed .svgz is
// inflated, within kMaxSvgBytes), and every picture it embeds (a data: URI) or refers to beside
// itself is checked like any source before librsvg decodes it on its own: a kind whose declared
// size can be read, within the bounds for embedded pictures, with no chunk a decoder would
// inflate beyond them. A document that fails a check is refused whole, with the reason.
// Decoder side.
#pragma once

#include "engine_api/xol_engine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xol::engine {

inline constexpr std::size_t kMaxSvgBytes = 64u << 20;
inline constexpr std::uint64_t kMaxEmbeddedPixels = 40'000'000;      // one embedded picture
inline constexpr std::uint64_t kMaxEmbeddedPixelsInAll = 80'000'000; // all of a document's

struct SvgSource {
    std::string bytes;
    std::string file; // the document's own file (UTF-8), the base of its relative references; empty in memory
};

// The document's bytes; nullopt when the source is not an SVG document at all (not XML with an
// svg element near its start). Throws ResourceRefusal when it is one but cannot be taken.
[[nodiscard]] std::optional<SvgSource> ReadSvgSource(const EngineSource& source);

// Throws ResourceRefusal naming the first embedded or referenced picture that fails the checks.
void CheckEmbeddedPictures(const SvgSource& document);

} // namespace xol::engine
