// AVIF sources through libavif (the image library of Debian 12 decodes them with wrong colours):
// the declared size is checked against the source limits before the AV1 data is decoded, the
// ICC profile is kept for the writer's colour conversion, and rotation and mirroring are applied.
#pragma once

#include "loader_state.h"

#include <string>

namespace xol::engine {

// True when the bytes begin with an ISO media "ftyp" box naming an AVIF brand.
[[nodiscard]] bool LooksLikeAvif(const std::string& head);

// Throws SourceRefused beyond the source limits, ResourceRefusal when decoding would need most of
// `memoryBudget`, and std::runtime_error with libavif's text on failure.
[[nodiscard]] Picture DecodeAvif(const std::string& bytes, std::uint64_t memoryBudget);

} // namespace xol::engine
