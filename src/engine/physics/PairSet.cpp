/*
 * A hash set of nonzero 64-bit keys in one flat table with linear probing. Zero marks an empty
 * slot, so it cannot be stored as a key.
 */
#include "engine/physics/PairSet.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::size_t kInitialSlots = 1024;

// Folds the high bits into the low ones, the only bits SlotOf's mask keeps.
std::uint64_t Mix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return key;
}

}  // namespace

// The mask needs a power-of-two size, and the probe ends only because Insert keeps slots free:
// 1024 slots hold 512 keys, and the next one doubles them.
std::size_t PairSet::SlotOf(std::uint64_t key) const {
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = Mix(key) & mask;
    while (_slots[slot] != 0 && _slots[slot] != key) slot = (slot + 1) & mask;
    return slot;
}

bool PairSet::Insert(std::uint64_t key) {
    // Half full at most, so probe runs stay short.
    if ((_size + 1) * 2 > _slots.size()) Grow();
    const std::size_t slot = SlotOf(key);
    if (_slots[slot] == key) return false;
    _slots[slot] = key;
    ++_size;
    return true;
}

bool PairSet::Contains(std::uint64_t key) const {
    // Also covers a table not yet allocated, which SlotOf cannot probe.
    if (_size == 0) return false;
    return _slots[SlotOf(key)] == key;
}

void PairSet::Clear() {
    if (_size == 0) return;
    std::fill(_slots.begin(), _slots.end(), 0);
    _size = 0;
}

void PairSet::Swap(PairSet& other) noexcept {
    _slots.swap(other._slots);
    std::swap(_size, other._size);
}

void PairSet::Grow() {
    std::vector<std::uint64_t> old;
    old.swap(_slots);
    _slots.assign(std::max(kInitialSlots, old.size() * 2), 0);
    _size = 0;
    for (const std::uint64_t key : old) {
        if (key == 0) continue;
        _slots[SlotOf(key)] = key;
        ++_size;
    }
}

}  // namespace engine
