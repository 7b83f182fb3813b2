// LoaderState: what the loaders of one decode share (the best resource candidate so far, the
// picture being built) and what they decoded. DecodedSource: that result — a raster picture, or a
// vector document rendered later per output. Private to one decode inside the decoder process.
#pragma once

#include "engine_api/xol_engine.h"

#include <Magick++.h>

#include <cstdint>
#include <memory>

namespace xol::engine {

using Picture = std::unique_ptr<Magick::Image>;

// The decoder's memory (its address-space bound) when no other is given.
inline constexpr std::uint64_t kDefaultMemoryBudget = 1024ull << 20;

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
    DecodedSource decoded; // where a loader that succeeds leaves its picture or document
    std::uint64_t memoryBudget = kDefaultMemoryBudget; // what the decoder may hold in memory

    void Reset() noexcept {
        mark = 0xFFFF;
        bestDepth = bestWidth = bestHeight = 0;
        picture.reset();
    }
};

// A fresh, empty picture that reports warnings without throwing them (a warning is not a failure).
[[nodiscard]] Picture NewPicture();

// How every raster loader ends: the picture is kept as the decoded source and its size recorded
// (status 0). An empty picture fails the decode with "anErrorOccurred". Resets the state.
void HandOver(LoaderState& state, Picture picture, EngineOutput& output);

} // namespace xol::engine
