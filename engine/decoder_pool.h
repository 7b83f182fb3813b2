// DecoderPool: the engine's decoder processes. The first request starts one; a decoder that
// answered is kept for the next request (a generation asks once per output, the desktop once per
// preview), a few at most, so starting one costs nothing per output. One pool per process, made on
// first use: the engine's public calls are plain functions, so this is where its decoders live.
// Bounds and sandbox come from the environment (XOLDUDI_DECODER_MEMORY_MIB, _CPU_SECONDS,
// _DISK_MIB, XOLDUDI_DECODER_BWRAP=0 to start decoders without bubblewrap).
#pragma once

#include "decoder_process.h"
#include "decoder_protocol.h"
#include "unique_fd.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace xol::engine {

class DecoderPool {
public:
    [[nodiscard]] static DecoderPool& Shared();

    struct Answer {
        std::optional<decoder::Reply> reply; // none: no decoder answered (see failure)
        UniqueFd pixels;
        std::string failure;
    };
    // One request on an idle decoder, or a new one. Thread-safe; requests run in parallel, one
    // decoder each. A decoder that ended before it began the request is replaced once.
    [[nodiscard]] Answer Ask(const decoder::Request& request, int sourceBytes);
    // An id for a vector document that later requests render again.
    [[nodiscard]] std::uint64_t NewDocumentId() { return ++documents_; }

    ~DecoderPool();
    DecoderPool(const DecoderPool&) = delete;
    DecoderPool& operator=(const DecoderPool&) = delete;

private:
    DecoderPool();
    [[nodiscard]] std::unique_ptr<DecoderProcess> Borrow(std::string& why);
    void GiveBack(std::unique_ptr<DecoderProcess> process);

    std::mutex lock_; // guards the members below
    std::optional<DecoderSetup> setup_;
    std::string setupFailure_;
    std::vector<std::unique_ptr<DecoderProcess>> idle_;
    std::atomic<std::uint64_t> documents_{0};
};

} // namespace xol::engine
