#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The broad phase: a uniform grid over the floor (x-z), about two fighters
// wide per cell. Cells are hashed into one table sized to the number of
// entries, so the arena can be any size and empty ground costs nothing.
// Rebuilt from scratch every step: everything moves anyway, and a counting
// sort over the table is cheaper than keeping cells up to date.
class TriggerGrid {
public:
    static constexpr float kCellSize = 2.f;
    // Bodies that span more cells than this (a huge trigger, or a broken
    // position) are checked against everything instead of filling the table.
    static constexpr int kMaxCellsPerBody = 1024;

    void Clear();
    // `layerBit` is the body's own layer, `mask` the layers it may touch.
    void Insert(std::uint32_t body, float minX, float minZ, float maxX, float maxZ, std::uint32_t layerBit,
                std::uint32_t mask);

    // Calls fn(a, b) once for every pair of bodies that share a cell and
    // whose layers may touch. The order depends only on what was inserted.
    template <class Fn>
    void ForEachCandidatePair(Fn&& fn);

private:
    struct Entry {
        std::int32_t cellX, cellZ;
        // The body's first cell; a pair is reported only in the first cell
        // both share, so bodies spanning several cells meet once.
        std::int32_t firstX, firstZ;
        std::uint32_t body;
        std::uint32_t layerBit;
        std::uint32_t mask;
        std::uint32_t bucket;
    };
    struct Loose {
        std::uint32_t body;
        std::uint32_t layerBit;
        std::uint32_t mask;
        std::uint32_t largeIndex;  // its place in _large, or kNotLarge
    };
    static constexpr std::uint32_t kNotLarge = 0xffffffffu;

    void SortIntoBuckets();

    std::vector<Entry> _entries;
    std::vector<Entry> _sorted;
    std::vector<std::uint32_t> _bucketStarts;  // kept at its largest size
    std::uint32_t _bucketCount = 0;
    std::vector<Loose> _all;    // every body, for the oversized ones to meet
    std::vector<Loose> _large;  // bodies kept out of the table
};

template <class Fn>
void TriggerGrid::ForEachCandidatePair(Fn&& fn) {
    SortIntoBuckets();
    const auto total = static_cast<std::uint32_t>(_sorted.size());
    for (std::uint32_t bucket = 0; bucket < _bucketCount; ++bucket) {
        const std::uint32_t begin = _bucketStarts[bucket];
        const std::uint32_t end = bucket + 1 < _bucketCount ? _bucketStarts[bucket + 1] : total;
        for (std::uint32_t i = begin; i < end; ++i) {
            const Entry& a = _sorted[i];
            for (std::uint32_t j = i + 1; j < end; ++j) {
                const Entry& b = _sorted[j];
                if ((a.mask & b.layerBit) == 0 || a.cellX != b.cellX || a.cellZ != b.cellZ) continue;
                const std::int32_t firstX = a.firstX > b.firstX ? a.firstX : b.firstX;
                const std::int32_t firstZ = a.firstZ > b.firstZ ? a.firstZ : b.firstZ;
                if (firstX != a.cellX || firstZ != a.cellZ) continue;
                fn(a.body, b.body);
            }
        }
    }
    for (std::uint32_t i = 0; i < _large.size(); ++i) {
        const Loose& a = _large[i];
        for (const Loose& b : _all) {
            // Two oversized bodies meet once, from the earlier of the two.
            if ((b.largeIndex != kNotLarge && b.largeIndex <= i) || (a.mask & b.layerBit) == 0) continue;
            fn(a.body, b.body);
        }
    }
}

}  // namespace engine
