// ResourceRefusal: a decode that would pass the decoder's bounds (its memory, its disk cache, the
// image library's resource limits, the checks of what an SVG embeds). It ends the whole decode
// with status 2, what() being the reason the user reads: a file that needs more than the decoder
// may spend is refused, never replaced by its file-type icon.
#pragma once

#include <stdexcept>

namespace xol::engine {

class ResourceRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace xol::engine
