/*
 * Strips or measures the PNG chunks whose zlib content a decoder would inflate. WalkChunks steps
 * from the end of the 8-byte signature through each length, type, data and CRC record and hands
 * each one to a visitor that can stop the walk. WithoutInflatingExtras rebuilds the PNG from the
 * chunks it keeps plus the bytes the walk did not parse. CompressedChunkBeyond stops at the first
 * stream over its limit. PngFileHasExtras reads only chunk headers from disk. InflatesBeyond
 * counts output through one 64 KiB scratch buffer, so its memory stays fixed whatever a stream
 * holds.
 */
#include "png_guard.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace xol::engine {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::size_t kChunkHeader = 8, kChunkCrc = 4;

// PNG stores lengths big-endian: bytes 00 00 01 0D give 269.
std::uint32_t Be32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

bool IsText(std::string_view type) { return type == "tEXt" || type == "zTXt" || type == "iTXt"; }

// Whether a zlib stream inflates to more than `limit` bytes (inflated into a scratch buffer,
// nothing kept). A damaged stream counts what it gave before it broke.
bool InflatesBeyond(std::string_view stream, std::size_t limit) {
    z_stream inflater{};
    // An inflater that cannot start counts as beyond the limit, so the chunk is dropped or refused
    // rather than passed on.
    if (inflateInit(&inflater) != Z_OK) return true;
    std::array<unsigned char, 64 * 1024> scratch{};
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    inflater.avail_in = static_cast<uInt>(stream.size());
    std::size_t total = 0;
    int status = Z_OK;
    // Any status but Z_OK ends the loop with the bytes counted so far. Passing the limit also ends
    // it, so at most one buffer past the limit is inflated: a 1 MiB limit stops after at most 17
    // buffers.
    while (status == Z_OK && total <= limit) {
        inflater.next_out = scratch.data();
        inflater.avail_out = static_cast<uInt>(scratch.size());
        status = inflate(&inflater, Z_NO_FLUSH);
        total += scratch.size() - inflater.avail_out;
        if (status == Z_BUF_ERROR && inflater.avail_in == 0) break;
    }
    inflateEnd(&inflater);
    return total > limit;
}

// The compressed part of a chunk that carries one (zTXt, iTXt with its flag set, iCCP).
std::optional<std::string_view> CompressedPart(std::string_view type, std::string_view data) {
    // Each of these chunks opens with a NUL-terminated keyword; without the NUL nothing compressed
    // is located.
    const auto keywordEnd = data.find('\0');
    if (keywordEnd == std::string_view::npos) return std::nullopt;
    if (type == "zTXt" || type == "iCCP") {
        // One method byte follows the keyword's NUL, so the stream begins two bytes past it.
        if (data.size() < keywordEnd + 2) return std::nullopt;
        return data.substr(keywordEnd + 2); // method byte, then the stream
    }
    if (type == "iTXt") {
        // iTXt has a compression flag at keywordEnd+1 and a method byte after it; a zero flag
        // means plain text, with nothing to inflate.
        if (data.size() < keywordEnd + 3 || data[keywordEnd + 1] == 0) return std::nullopt; // not compressed
        const auto language = data.find('\0', keywordEnd + 3);
        if (language == std::string_view::npos) return std::nullopt;
        const auto translated = data.find('\0', language + 1);
        if (translated == std::string_view::npos) return std::nullopt;
        return data.substr(translated + 1);
    }
    return std::nullopt;
}

struct Chunk {
    std::string_view type;
    std::string_view data;
    std::string_view whole; // length, type, data and CRC
};

// The chunks of a PNG in memory, in order; stops at IEND or where the bytes stop adding up
// (`rest` is then what follows, kept as it is for the decoder to judge).
template <typename Visit>
std::string_view WalkChunks(std::string_view png, Visit visit) {
    std::size_t at = kSignature.size();
    while (png.size() - at >= kChunkHeader) {
        const auto* header = reinterpret_cast<const unsigned char*>(png.data() + at);
        // Widened to 64 bits so that adding the CRC cannot wrap for lengths near 2^32.
        const std::uint64_t length = Be32(header);
        // A chunk running past the end stops the walk and is left in the returned rest: with 100
        // bytes left and length 90, 94 exceeds 92.
        if (length + kChunkCrc > png.size() - at - kChunkHeader) break;
        const std::size_t size = kChunkHeader + static_cast<std::size_t>(length) + kChunkCrc;
        const Chunk chunk{png.substr(at + 4, 4), png.substr(at + kChunkHeader, static_cast<std::size_t>(length)),
                          png.substr(at, size)};
        at += size;
        if (!visit(chunk)) return png.substr(at);
        // Tested after the visit, so IEND itself is visited and anything after it becomes the
        // rest.
        if (chunk.type == "IEND") break;
    }
    return png.substr(at);
}

} // namespace

bool IsPng(std::string_view bytes) { return bytes.substr(0, kSignature.size()) == kSignature; }

std::optional<GuardedPng> WithoutInflatingExtras(std::string_view png) {
    if (!IsPng(png)) return std::nullopt;
    GuardedPng guarded;
    guarded.bytes.reserve(png.size());
    guarded.bytes.append(kSignature);
    bool changed = false;
    const std::string_view rest = WalkChunks(png, [&](const Chunk& chunk) {
        // Text chunks are dropped simply by not being appended.
        if (IsText(chunk.type)) {
            changed = true;
            return true;
        }
        if (chunk.type == "iCCP") {
            const auto stream = CompressedPart(chunk.type, chunk.data);
            // A profile whose stream cannot be found counts as oversized too; kMaxProfileBytes >>
            // 20 puts 4 in the message.
            if (!stream || InflatesBeyond(*stream, kMaxProfileBytes)) {
                changed = true;
                guarded.warning = "the source's colour profile is larger than " + std::to_string(kMaxProfileBytes >> 20) +
                                  " MiB; its colours are used unconverted";
                return true;
            }
        }
        guarded.bytes.append(chunk.whole);
        return true;
    });
    // With nothing dropped the rebuilt bytes would equal the input, so the caller decodes the
    // original.
    if (!changed) return std::nullopt;
    guarded.bytes.append(rest);
    return guarded;
}

bool PngFileHasExtras(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 8> header{};
    if (!in.read(header.data(), header.size()) || std::string_view(header.data(), header.size()) != kSignature) return false;
    // Only 8-byte headers are read, and data and CRC are skipped with seekg; a short read ends the
    // loop with false.
    while (in.read(header.data(), header.size())) {
        const std::string_view type(header.data() + 4, 4);
        // Any profile counts, even one small enough to be kept, because only inflating it tells.
        if (IsText(type) || type == "iCCP") return true;
        if (type == "IEND") return false;
        const std::uint32_t length = Be32(reinterpret_cast<const unsigned char*>(header.data()));
        in.seekg(static_cast<std::streamoff>(length) + static_cast<std::streamoff>(kChunkCrc), std::ios::cur);
    }
    return false;
}

std::string CompressedChunkBeyond(std::string_view png, std::size_t limit) {
    if (!IsPng(png)) return {};
    std::string reason;
    // Only zTXt, compressed iTXt and iCCP yield a stream. The reason gives the limit in KiB: a 1
    // MiB limit reads as 1024.
    WalkChunks(png, [&](const Chunk& chunk) {
        const auto stream = CompressedPart(chunk.type, chunk.data);
        if (stream && InflatesBeyond(*stream, limit)) {
            reason = "a " + std::string(chunk.type) + " chunk inflates to more than " + std::to_string(limit >> 10) + " KiB";
            return false;
        }
        return true;
    });
    return reason;
}

} // namespace xol::engine
