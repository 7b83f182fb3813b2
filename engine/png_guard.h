// What a PNG may make a decoder inflate besides its pixels. Text chunks (tEXt, zTXt, iTXt) reach
// no output, so they are dropped before the PNG is decoded: a few kilobytes of zTXt can inflate to
// gigabytes. An ICC profile is kept when it inflates to at most kMaxProfileBytes, dropped (with a
// warning) otherwise. Decoder side; for PNG files, PNG frames of icon files, cover art and program
// resources, and the pictures an SVG embeds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xol::engine {

inline constexpr std::size_t kMaxProfileBytes = 4u << 20;
// A compressed chunk of an embedded picture may inflate to this much (libraries that decode them
// inflate every text chunk they meet).
inline constexpr std::size_t kMaxEmbeddedInflation = 1u << 20;

[[nodiscard]] bool IsPng(std::string_view bytes);

struct GuardedPng {
    std::string bytes;   // the PNG without its text chunks (and an oversized profile)
    std::string warning; // why a profile was dropped; empty otherwise
};
// Nullopt when `png` holds nothing to drop (decode it as it is).
[[nodiscard]] std::optional<GuardedPng> WithoutInflatingExtras(std::string_view png);

// Whether the chunks of a PNG file (its headers only) include any WithoutInflatingExtras drops or
// checks; false for a file that is not a PNG.
[[nodiscard]] bool PngFileHasExtras(const std::string& path);

// For a PNG that is decoded as it is (by a library we do not steer): the reason when one of its
// compressed chunks inflates to more than `limit` bytes; empty when none does.
[[nodiscard]] std::string CompressedChunkBeyond(std::string_view png, std::size_t limit);

} // namespace xol::engine
