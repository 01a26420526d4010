#include "engine/core/JsonLimits.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

std::size_t JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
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
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

namespace {

// Deeper than this a value is shown as [...] or {...}; the budget keeps the
// walk short however wide the value is.
constexpr int kExcerptDepth = 8;

void Excerpt(const nlohmann::json& value, std::string& out, std::size_t budget, int depth) {
    if (out.size() > budget) return;
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    const bool isArray = value.is_array();
    if (depth >= kExcerptDepth && !value.empty()) {
        out += isArray ? "[...]" : "{...}";
        return;
    }
    out += isArray ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= budget; ++it) {
        if (!first) out += ',';
        first = false;
        if (!isArray) out += nlohmann::json(it.key()).dump() + ':';
        Excerpt(*it, out, budget, depth + 1);
    }
    out += isArray ? ']' : '}';
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    Excerpt(value, out, maxChars, 0);
    if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
    return out;
}

}  // namespace engine
