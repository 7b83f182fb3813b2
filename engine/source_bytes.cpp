/*
 * Selects an EngineSource's in-memory bytes; a non-empty path means there are none.
 */
#include "source_bytes.h"

#include "base64.h"

#include <algorithm>

namespace xol::engine {

std::optional<std::string> InMemorySourceBytes(const EngineSource& source) {
    if (!source.path.empty() || source.data.empty() || source.dataSize == 0) return std::nullopt;
    if (source.isBase64) return DecodeBase64(source.data);
    // Raw data is clamped: dataSize 20 over 10 bytes returns the 10.
    return source.data.substr(0, std::min<std::size_t>(source.dataSize, source.data.size()));
}

} // namespace xol::engine
