#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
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

// The value as JSON text of at most about maxChars characters, cut with
// "..." where it is longer; it never prints more than it shows.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 60);

}  // namespace engine
