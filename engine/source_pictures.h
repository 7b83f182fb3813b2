// SourcePictures: the pictures the outputs of one decoded source are made from. A raster picture
// is kept here with its reduced copies (an output takes the smallest that keeps its quality), and,
// for outputs shrunk the default way (in linear light), a linear version with its own copies, made
// once on first use; a vector document stays parsed in the decoders and is rendered at each
// output's size. Shared by
// prepared sources and by the frames of an icon file written by a single call.
#pragma once

#include "loader_state.h"
#include "reduced_copies.h"
#include "remote_decode.h"
#include "writer.h"

#include <memory>
#include <mutex>
#include <optional>

namespace xol::engine {

class SourcePictures {
public:
    // A raster picture (`documentId` 0), or a vector document kept by the decoders under `documentId`.
    SourcePictures(RemoteSource remote, Picture raster, std::uint64_t documentId);

    // The picture `output` is made from, null when a rendering failed; `full` gets the source's
    // size when it is a reduced copy. Thread-safe.
    [[nodiscard]] Picture For(const EngineOutput& output, FullSize& full);
    [[nodiscard]] FrameSource Frames() {
        return [this](const EngineOutput& frame, FullSize& full) { return For(frame, full); };
    }

private:
    RemoteSource remote_;
    std::uint64_t documentId_ = 0;
    [[nodiscard]] ReducedCopies& Linear();

    std::shared_ptr<const Magick::Image> picture_;
    std::optional<ReducedCopies> reduced_;
    std::once_flag linearMade_;
    std::optional<ReducedCopies> linear_;
};

} // namespace xol::engine
