// LoaderState: what the loaders and the writer of one ProcessXol call share (the best resource
// candidate so far and the picture being built). Private to one call; the writer resets it.
#pragma once

#include <Magick++.h>

#include <cstdint>
#include <memory>

namespace xol::engine {

using Picture = std::unique_ptr<Magick::Image>;

struct LoaderState {
    std::uint16_t mark = 0xFFFF;
    std::uint16_t bestDepth = 0;
    std::uint16_t bestWidth = 0;
    std::uint16_t bestHeight = 0;
    Picture picture;

    void Reset() noexcept {
        mark = 0xFFFF;
        bestDepth = bestWidth = bestHeight = 0;
        picture.reset();
    }
};

// A fresh, empty picture that reports warnings without throwing them (a warning is not a failure).
[[nodiscard]] Picture NewPicture();

} // namespace xol::engine
