#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Hostile JSON kept in bounds: readers refuse what nests too deep before they
// parse it, and messages quote a value only in short.

// How deep the arrays and objects of a JSON text nest, found by a flat scan
// (strings skipped) without parsing. Parsing, printing or walking a value
// nested tens of thousands deep can overflow the stack, and no file of ours
// needs more than a few dozen levels.
std::size_t JsonNestingDepth(std::string_view text);

// Whether a JSON whole number fits a 32-bit int (false for anything else).
bool FitsInt32(const nlohmann::json& value);

// Where a value holds a number our readers cannot take as it stands: a
// fraction beyond a 32-bit float (converting it is undefined), or a whole
// number beyond 32 bits (it would wrap). Says where and what, or nothing when
// every number fits. The value must nest no deeper than a content file may.
struct UnfitNumber {
    std::string where;  // "fields.AISpawnSize", "shapes[0].center[1]"
    std::string problem;
};
std::optional<UnfitNumber> FindUnfitNumber(const nlohmann::json& value);

// The value as JSON text of at most about maxChars characters, cut with
// "..." where it is longer; it never prints more than it shows.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 60);

}  // namespace engine
