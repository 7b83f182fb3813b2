// A guard for option bytes read from records and files: JSON nested deeper than any of ours is
// refused before it is parsed, so hostile bytes cannot cost stack.
#pragma once

#include <string_view>

namespace xol {

inline constexpr int kMaxJsonDepth = 32;

// Whether arrays and objects in `bytes` nest deeper than `maxDepth` (strings are skipped).
[[nodiscard]] bool JsonNestedTooDeep(std::string_view bytes, int maxDepth = kMaxJsonDepth);

} // namespace xol
