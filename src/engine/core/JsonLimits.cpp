/*
 * Measures, checks and quotes JSON without keeping state between calls. The nesting scan reads raw
 * text, so it can run before a parse, while the number check and the excerpt recurse through a
 * parsed value. FindUnfitNumber starts its walk with an empty path that grows on the way down.
 * JsonExcerpt lets its walk run slightly past the limit and then trims the result.
 */
#include "engine/core/JsonLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

std::size_t JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash shields exactly one character, so in "a\"[" the inner quote does not end
            // the string and the bracket is not counted.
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
                // Siblings do not add up: [[],[]] gives 2, not 3.
                deepest = std::max(deepest, ++depth);
                break;
            case ']':
            case '}':
                // The depth is unsigned, so a stray closer at zero would wrap it to a huge value.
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
    // An empty container at the limit still prints as [] or {}, since there is nothing below it to
    // hide.
    if (depth >= kExcerptDepth && !value.empty()) {
        out += isArray ? "[...]" : "{...}";
        return;
    }
    out += isArray ? '[' : '{';
    bool first = true;
    // Members are left out only once the text is longer than the budget, and that excess length is
    // what makes JsonExcerpt add its dots.
    for (auto it = value.begin(); it != value.end() && out.size() <= budget; ++it) {
        if (!first) out += ',';
        first = false;
        if (!isArray) out += nlohmann::json(it.key()).dump() + ':';
        Excerpt(*it, out, budget, depth + 1);
    }
    out += isArray ? ']' : '}';
}

bool FitsFloat(const nlohmann::json& value) {
    // The range test is done as a double, before any narrowing to float.
    const double number = value.get<double>();
    return std::isfinite(number) && std::abs(number) <= std::numeric_limits<float>::max();
}

std::optional<UnfitNumber> FindUnfit(const nlohmann::json& value, const std::string& where) {
    if (value.is_number_integer()) {
        if (FitsInt32(value)) return std::nullopt;
        return UnfitNumber{where, value.dump() + " is beyond a 32-bit whole number"};
    }
    if (value.is_number_float()) {
        if (FitsFloat(value)) return std::nullopt;
        return UnfitNumber{where, value.dump() + " is beyond a 32-bit float"};
    }
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto found = FindUnfit(value[i], where + "[" + std::to_string(i) + "]")) return found;
        }
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            // A top-level key gets no leading dot, so paths read like shapes[0].center[1].
            if (auto found = FindUnfit(member, where.empty() ? key : where + "." + key)) return found;
        }
    }
    return std::nullopt;
}

}  // namespace

bool FitsInt32(const nlohmann::json& value) {
    // Unsigned values are compared as 64-bit unsigned first: read as signed, 18446744073709551615
    // would become -1 and seem to fit.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
}

std::optional<UnfitNumber> FindUnfitNumber(const nlohmann::json& value) { return FindUnfit(value, ""); }

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    Excerpt(value, out, maxChars, 0);
    // With a limit of 60, longer text keeps 57 characters plus the dots; at 3 or less only the
    // dots remain.
    if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
    return out;
}

}  // namespace engine
