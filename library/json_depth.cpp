/*
 * Counts nesting in one pass over raw bytes, without parsing, and stops at the first opener past
 * the limit.
 */
#include "library/json_depth.h"

namespace xol {

bool JsonNestedTooDeep(std::string_view bytes, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : bytes) {
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace xol
