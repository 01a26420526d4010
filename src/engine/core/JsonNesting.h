#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// How deep the arrays and objects of a JSON text nest, found by a flat scan
// (strings skipped) without parsing. Readers check it first: parsing,
// printing or walking a value nested tens of thousands deep can overflow the
// stack, and no file of ours needs more than a few dozen levels.
std::size_t JsonNestingDepth(std::string_view text);

}  // namespace engine
