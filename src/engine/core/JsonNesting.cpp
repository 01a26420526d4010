/*
 * Measures nesting in one pass with a counter and two string flags, without recursion, so deep
 * input cannot exhaust the stack. For [{"a":"]"}] the depth peaks at 2, as the quoted bracket is
 * skipped.
 */
#include "engine/core/JsonNesting.h"

#include <algorithm>

namespace engine {

std::size_t JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escaped quote does not end the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                deepest = std::max(deepest, ++depth);
                break;
            case ']':
            case '}':
                // Stray closers stay at zero; the unsigned depth would wrap.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace engine
