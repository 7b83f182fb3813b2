// The compressed blob codec: zlib (level 9, 10,240-byte chunks) around a one-string text
// archive ("<length> <bytes>\n"). Used by the settings file and the options and icon columns;
// the raw Deflate/Inflate pair also serves export records. Errors come back as their fixed texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xol {

// Every inflation stops with an error beyond this many bytes, so a hostile blob cannot eat memory.
inline constexpr std::size_t kInflateLimit = 256u * 1024u * 1024u;
inline constexpr int kCompressionLevel = 9;

struct CodecResult {
    std::string bytes; // the result when error is empty
    std::string error; // one of the fixed error texts
    bool overLimit = false; // the inflation stopped at its limit (the error says so too)
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// zlib stream (header and Adler-32) of the bytes as they are.
[[nodiscard]] CodecResult Deflate(std::string_view bytes, int level = kCompressionLevel);
[[nodiscard]] CodecResult Inflate(std::string_view blob, std::size_t limit = kInflateLimit);

// The one-string text archive around the bytes, and back (anything after the counted bytes is ignored).
[[nodiscard]] std::string WrapString(std::string_view bytes);
[[nodiscard]] CodecResult UnwrapString(std::string_view archiveText);

// The blob codec proper: WrapString then Deflate; Inflate then UnwrapString.
[[nodiscard]] CodecResult compress(std::string_view bytes, int level = kCompressionLevel);
[[nodiscard]] CodecResult decompress(std::string_view blob, std::size_t limit = kInflateLimit);

} // namespace xol
