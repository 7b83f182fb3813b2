// The options column of a record: the options bytes (a small JSON object, or the bytes of another
// writer) compressed with the blob codec, or bytes of another writer that the codec cannot read,
// kept as they are. Options are small, so their plain bytes may not pass kOptionsLimit (64 KiB:
// the largest options this program writes, a preset's group with its comment, take under 2 KiB).
// An inflation stops at the bound, so a column that claims more costs no more than that; such a
// column reads as no options, here, at import and in an export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xol {

inline constexpr std::size_t kOptionsLimit = 64u * 1024u;

enum class OptionsColumnState : std::uint8_t {
    Empty,    // no options
    Ours,     // the codec's blob; `bytes` holds the plain options
    Foreign,  // bytes the codec cannot read, kept as they are (`bytes`)
    TooLarge, // beyond the bound: read as no options
};

struct OptionsColumn {
    OptionsColumnState state = OptionsColumnState::Empty;
    std::string bytes;
};

[[nodiscard]] OptionsColumn ReadOptionsColumn(std::string_view column);
// The plain options bytes of a column: ours inflated, foreign bytes as they are, nothing for a
// column beyond the bound.
[[nodiscard]] std::string PlainOptions(std::string_view column);
// The column as it is when it holds options within the bound, else empty (no options).
[[nodiscard]] std::string BoundedOptionsColumn(std::string column);

} // namespace xol
