// Reads the declared size of a raster source from its header alone (the image library's ping,
// which decodes no pixels) and refuses it before any decoding when it is beyond the source limits.
#pragma once

#include <cstdint>
#include <string>

namespace xol::engine {

struct ProbedSource {
    std::string format; // the image library's name for the coder that recognised the header
};

// From a file (UTF-8 name) or from encoded bytes. `allFrames` checks every frame (icon files);
// otherwise only the first. Throws SourceRefused beyond the limits and the image library's
// error when the header cannot be read.
[[nodiscard]] ProbedSource ProbeFile(const std::string& path, std::uint64_t fileBytes, bool allFrames);
[[nodiscard]] ProbedSource ProbeBytes(const std::string& bytes, const std::string& format, bool allFrames);

} // namespace xol::engine
