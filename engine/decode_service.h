// DecodeService: what the decoder process does with one request — the loader chain on the source,
// then the picture's pixels (sRGB, upright) written into a memfd for the engine. It keeps the
// vector documents of earlier decodes, so each output of a prepared SVG is only rendered. The
// decoder process runs it for its requests; the fuzz targets run it in-process.
#pragma once

#include "decoder_protocol.h"
#include "unique_fd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xol::engine {

class SvgDocument;

class DecodeService {
public:
    using StageMark = std::function<void(decoder::Stage)>;
    struct Result {
        decoder::Reply reply;
        UniqueFd pixels; // the reply's pixels, when it has any
    };

    // `memoryBudget`: what the decoder may hold in memory (its address-space bound).
    explicit DecodeService(std::uint64_t memoryBudget = 1024ull << 20);
    ~DecodeService();
    DecodeService(const DecodeService&) = delete;
    DecodeService& operator=(const DecodeService&) = delete;

    // One request. `sourceBytes` holds the source when the request names no path. `mark` hears
    // each step before it starts. Never throws: failures end in the reply.
    [[nodiscard]] Result Handle(const decoder::Request& request, const std::optional<std::string>& sourceBytes,
                                const StageMark& mark);

private:
    [[nodiscard]] Result Decode(const decoder::Request& request, const std::optional<std::string>& sourceBytes,
                                const StageMark& mark);
    [[nodiscard]] Result Render(const decoder::Request& request, const std::optional<std::string>& sourceBytes,
                                const StageMark& mark);
    void Keep(std::uint64_t id, std::shared_ptr<SvgDocument> document);
    [[nodiscard]] std::shared_ptr<SvgDocument> Kept(std::uint64_t id) const;

    std::uint64_t memoryBudget_;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<SvgDocument>>> documents_; // oldest first
};

} // namespace xol::engine
