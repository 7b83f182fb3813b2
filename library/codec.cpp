/*
 * Implements the blob codec in two layers: WrapString and UnwrapString frame bytes as "<length>
 * <bytes>\n", and Deflate and Inflate run zlib over them in 10,240-byte output chunks. compress
 * wraps and then deflates; decompress inflates under a byte limit, stops at the first error and
 * only then unwraps. On any error the result bytes are cleared.
 */
#include "library/codec.h"

#include <zlib.h>

#include <array>
#include <charconv>

namespace xol {
namespace {

constexpr std::size_t kChunk = 10240;

// Formats the text with zlib's status code, e.g. a -3 with "incorrect header check" gives "...(-3)
// incorrect header check".
std::string ZlibError(const char* prefix, int status, const char* message) {
    std::string text = prefix;
    text += std::to_string(status);
    text += ") ";
    if (message != nullptr) text += message; // zlib may leave its message unset
    return text;
}

} // namespace

CodecResult Deflate(std::string_view bytes, int level) {
    CodecResult result;
    z_stream zs{};
    if (deflateInit(&zs, level) != Z_OK) {
        result.error = "deflateInit failed while compressing.";
        return result;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    std::array<char, kChunk> out{};
    int status = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        // All input is given at once with Z_FINISH; each call fills up to one chunk, returns Z_OK
        // while output remains, and returns Z_STREAM_END when done.
        status = deflate(&zs, Z_FINISH);
        result.bytes.append(out.data(), out.size() - zs.avail_out);
    } while (status == Z_OK);
    if (status != Z_STREAM_END) {
        result.error = ZlibError("Exception during zlib compression: (", status, zs.msg);
        result.bytes.clear();
    }
    deflateEnd(&zs);
    return result;
}

CodecResult Inflate(std::string_view blob, std::size_t limit) {
    CodecResult result;
    // Empty input fails before zlib is touched.
    if (blob.empty()) {
        result.error = "Data size is null.";
        return result;
    }
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        result.error = "InflateInit failed while decompressing.";
        return result;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blob.data()));
    zs.avail_in = static_cast<uInt>(blob.size());
    std::array<char, kChunk> out{};
    int status = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        status = inflate(&zs, Z_NO_FLUSH);
        result.bytes.append(out.data(), out.size() - zs.avail_out);
        // Checked after each chunk, so the bytes can pass the limit by less than one chunk before
        // stopping.
        if (result.bytes.size() > limit) {
            result.error = "Exception during zlib decompression: (" + std::to_string(Z_MEM_ERROR) +
                           ") inflated data exceeds " + std::to_string(limit) + " bytes";
            result.overLimit = true;
            break;
        }
    } while (status == Z_OK);
    // A blob that ends before its zlib stream leaves a status other than Z_STREAM_END and is
    // reported with zlib's message.
    if (result.error.empty() && status != Z_STREAM_END)
        result.error = ZlibError("Exception during zlib decompression: (", status, zs.msg);
    if (!result.error.empty()) result.bytes.clear();
    inflateEnd(&zs);
    return result;
}

std::string WrapString(std::string_view bytes) {
    std::string text = std::to_string(bytes.size());
    text.reserve(text.size() + bytes.size() + 2);
    text += ' ';
    text.append(bytes);
    text += '\n';
    return text;
}

CodecResult UnwrapString(std::string_view text) {
    CodecResult result;
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t' || text[pos] == '\r')) ++pos;
    std::size_t length = 0;
    const auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), length);
    const std::size_t start = static_cast<std::size_t>(end - text.data()) + 1; // one separating space
    // Rejects a missing count, a missing separator and a count longer than what follows: "5 abc"
    // fails, while "3 abcdef" gives "abc".
    if (ec != std::errc{} || start > text.size() || length > text.size() - start) {
        result.error = "input stream error";
        return result;
    }
    result.bytes.assign(text.substr(start, length));
    return result;
}

CodecResult compress(std::string_view bytes, int level) { return Deflate(WrapString(bytes), level); }

// An inflation error, including overLimit, is returned unchanged.
CodecResult decompress(std::string_view blob, std::size_t limit) {
    CodecResult inflated = Inflate(blob, limit);
    if (!inflated.ok()) return inflated;
    return UnwrapString(inflated.bytes);
}

} // namespace xol
