// The engine's side of a decode: the caller's source handed to a decoder process (its file name,
// or its bytes in a sealed memfd) and the answer turned into what the writer takes — the result
// fields of the caller's record and a picture made from the decoded pixels.
#pragma once

#include "decoder_protocol.h"
#include "engine_api/xol_engine.h"
#include "loader_state.h"
#include "unique_fd.h"

#include <memory>
#include <optional>
#include <string>

namespace xol::engine {

class RemoteSource {
public:
    // Nullopt when there is no source to decode: `output` then holds status 2 with "fileNotFound"
    // (a path that is not there) or "noSourceFound" (neither a path nor bytes).
    [[nodiscard]] static std::optional<RemoteSource> From(const EngineSource& source, EngineOutput& output);

    // A request for this source, its vector rendering sized for `output`.
    [[nodiscard]] decoder::Request RequestFor(decoder::Operation operation, const EngineOutput& output) const;
    // The memfd of the bytes (-1 for a file source).
    [[nodiscard]] int Bytes() const noexcept { return bytes_ ? bytes_->Get() : -1; }

private:
    std::string path_;
    std::shared_ptr<UniqueFd> bytes_; // shared by copies (a prepared source keeps one)
};

struct RemoteDecode {
    decoder::Reply reply; // status 2 with why when no decoder could answer
    Picture picture;      // the decoded or rendered pixels; null when none came
};

// Asks a decoder process. Never throws.
[[nodiscard]] RemoteDecode AskDecoder(const RemoteSource& source, const decoder::Request& request);

// The reply's outcome in the caller's record: status, message, source kind and size, warning.
void ApplyReply(const decoder::Reply& reply, EngineOutput& output);

} // namespace xol::engine
