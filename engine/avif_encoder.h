// AVIF output through libavif, with the alpha plane kept (the image library's own AVIF writer
// drops it). Used by the writer in place of the library's encoder for EngineFormat::AVIF.
#pragma once

#include <Magick++.h>

#include <string>

namespace xol::engine {

// Encodes the picture at the given quality (0-100). Throws std::runtime_error on failure.
[[nodiscard]] std::string EncodeAvif(Magick::Image& picture, unsigned quality);

} // namespace xol::engine
