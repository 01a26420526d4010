#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// Room for at least `size` items, grown geometrically: a list asked for one
// more item at a time is moved a few times in all, not once per item.
template <class T>
void ReserveAtLeast(std::vector<T>& items, std::size_t size) {
    if (items.capacity() < size) items.reserve(std::max(size, 2 * items.capacity()));
}

}  // namespace engine
