// PreparedSource: a source decoded once (in a decoder process) and written as many outputs, each
// with the outcome a single engine call with that source would have (see SourcePictures for what
// is kept). Behind OpenXol / ProcessPreparedXol / CloseXol.
#pragma once

#include "engine_api/xol_engine.h"
#include "loader_state.h"
#include "remote_decode.h"
#include "source_pictures.h"
#include "writer.h"

#include <memory>
#include <optional>
#include <string>

namespace xol::engine {

// One engine call: decodes `source` in a decoder process and writes `output` from it.
bool ProcessSingle(const EngineSource& source, EngineOutput& output);

class PreparedSource {
public:
    // Decodes once; null when nothing was decoded (`output` then holds the outcome a single call
    // gives). Throws only allocation failures.
    [[nodiscard]] static std::unique_ptr<PreparedSource> Open(const EngineSource& source, EngineOutput& output);

    // One output. A failure of the prepared route (an image-library exception, a rendering that
    // failed) is answered by a single call with the kept source, so failures read exactly as they
    // do there. Thread-safe.
    bool Process(EngineOutput& output);

private:
    PreparedSource(EngineSource source, RemoteSource remote, RemoteDecode decoded, std::uint64_t documentId);
    bool SingleCall(EngineOutput& output) const;

    EngineSource source_;
    decoder::Reply decoded_; // the reply of the decode: kind, fault, sizes
    SourcePictures pictures_;
};

} // namespace xol::engine
