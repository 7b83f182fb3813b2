// LoaderState: what the loaders and the writer of one engine call share (the best resource
// candidate so far and the picture being built). Private to one call; the writer resets it.
// DecodedSource: where the loaders leave what they decoded when a source is being prepared for
// many outputs, instead of handing it to the writer.
#pragma once

#include <Magick++.h>

#include <cstdint>
#include <memory>

namespace xol::engine {

using Picture = std::unique_ptr<Magick::Image>;

class SvgDocument;

struct DecodedSource {
    Picture picture;                   // a raster picture, upright, as the writer would get it
    std::shared_ptr<SvgDocument> svg;  // or a vector document, rendered per output
};

struct LoaderState {
    std::uint16_t mark = 0xFFFF;
    std::uint16_t bestDepth = 0;
    std::uint16_t bestWidth = 0;
    std::uint16_t bestHeight = 0;
    Picture picture;
    // Set while a source is prepared: the writer keeps the picture here instead of writing it.
    DecodedSource* capture = nullptr;
    // The size of the source when the writer is handed a reduced copy of it (zero: the picture's own).
    std::uint32_t fullWidth = 0;
    std::uint32_t fullHeight = 0;

    void Reset() noexcept {
        mark = 0xFFFF;
        bestDepth = bestWidth = bestHeight = 0;
        picture.reset();
        fullWidth = fullHeight = 0;
    }
};

// A fresh, empty picture that reports warnings without throwing them (a warning is not a failure).
[[nodiscard]] Picture NewPicture();

} // namespace xol::engine
