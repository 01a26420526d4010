#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A set of collider pairs, each packed into one 64-bit key, with open
// addressing in one flat table. It grows when it fills up and never shrinks,
// so a world that has settled allocates nothing. Key 0 marks an empty slot;
// collider ids start at 1, so no pair ever packs to 0.
class PairSet {
public:
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
    }

    // True when the key was not in the set yet.
    bool Insert(std::uint64_t key);
    bool Contains(std::uint64_t key) const;
    void Clear();
    std::size_t Size() const { return _size; }
    void Swap(PairSet& other) noexcept;

private:
    std::size_t SlotOf(std::uint64_t key) const;
    void Grow();

    std::vector<std::uint64_t> _slots;
    std::size_t _size = 0;
};

}  // namespace engine
