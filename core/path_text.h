// File-system paths are bytes; records, names and the screen take UTF-16. PathText carries any
// path into UTF-16 without loss and TextPath brings it back: UTF-8 sequences decode as usual, and
// each byte that belongs to none (a Latin-1 "é" is the lone byte E9) becomes the lone surrogate
// U+DC80 + byte (U+DC80–U+DCFF), which TextPath turns back into that byte. Well-formed UTF-8 never
// decodes to a surrogate, so the two are exact inverses. Standing alone (no other module), so the
// image engine compiles it in for the paths of its records.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xol {

// The path's bytes as UTF-16, undecodable bytes carried as U+DC80 + byte.
[[nodiscard]] std::u16string PathText(const std::filesystem::path& path);
[[nodiscard]] std::u16string PathTextOfBytes(std::string_view bytes);

// The bytes of a text made by PathText (any well-formed UTF-16 text as its UTF-8). Nullopt for
// a text no path gives: a NUL, or a lone surrogate other than U+DC80–U+DCFF.
[[nodiscard]] std::optional<std::string> TextPathBytes(std::u16string_view text);
[[nodiscard]] std::optional<std::filesystem::path> TextPath(std::u16string_view text);

// The path as readable UTF-8 for messages and --json: bytes that are not UTF-8 show as U+FFFD.
[[nodiscard]] std::string DisplayPath(const std::filesystem::path& path);

} // namespace xol
