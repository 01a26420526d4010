#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// The broad phase: a uniform grid over the floor (x-z), about two fighters
// wide per cell. Cells are hashed into one table sized to the number of
// entries, so the arena can be any size and empty ground costs nothing.
// Rebuilt from scratch every step: everything moves anyway, and a counting
// sort over the table is cheaper than keeping cells up to date.
//
// Entries are kept per group (a layer and the layers its bodies may touch,
// which a collider can narrow) and come out of the sort grouped that way
// inside each cell, so a crowded cell compares only the groups that may
// touch (a weapon with bodies) and never the many pairs that may not (two
// bodies, or a held weapon and the mouths it ignores). Each entry carries
// its floor bounds, so most pairs that share a cell without touching are
// dropped without reading anything else.
class TriggerGrid {
public:
    static constexpr float kCellSize = 2.f;
    // Bodies that span more cells than this (a huge trigger, or a broken
    // position) are checked against every body whose floor bounds they meet
    // (broken ones against all) instead of filling the table.
    static constexpr int kMaxCellsPerBody = 1024;
    // Distinct (layer, mask) groups kept apart; bodies of any further group
    // are checked as oversized ones are.
    static constexpr int kMaxGroups = 32;

    TriggerGrid();
    void Clear();
    // `layer` is the body's own layer (0..31), `mask` the layers it may touch.
    void Insert(std::uint32_t body, float minX, float minZ, float maxX, float maxZ, int layer, std::uint32_t mask);

    // Calls fn(a, b) once for every pair of bodies whose floor bounds overlap
    // in a cell they share and each of which may touch the other's layer.
    // The order depends only on what was inserted.
    template <class Fn>
    void ForEachCandidatePair(Fn&& fn);

private:
    struct Entry {
        std::int32_t cellX, cellZ;
        // The body's first cell; a pair is reported only in the first cell
        // both share, so bodies spanning several cells meet once.
        std::int32_t firstX, firstZ;
        float minX, minZ, maxX, maxZ;
        std::uint32_t body;
        std::uint32_t layerBit;
        std::uint32_t mask;
        std::uint32_t bucket;
    };
    struct Loose {
        float minX, minZ, maxX, maxZ;
        std::uint32_t body;
        std::uint32_t layerBit;
        std::uint32_t mask;
        std::uint32_t largeIndex;  // its place in _large, or kNotLarge
        // Written so that a broken (NaN) bound meets everything along its axis.
        bool MayMeet(const Loose& other) const {
            return !(minX > other.maxX) && !(other.minX > maxX) && !(minZ > other.maxZ) &&
                   !(other.minZ > maxZ);
        }
    };
    struct Group {
        std::uint32_t layerBit;
        std::uint32_t mask;
        std::vector<Entry> entries;
    };
    static constexpr std::uint32_t kNotLarge = 0xffffffffu;
    static constexpr int kNoGroup = -1;

    static bool MayTouch(std::uint32_t layerBitA, std::uint32_t maskA, std::uint32_t layerBitB,
                         std::uint32_t maskB) {
        return (maskA & layerBitB) != 0 && (maskB & layerBitA) != 0;
    }
    // The group of this layer and mask, made on first use; kNoGroup once all are taken.
    int GroupOf(int layer, std::uint32_t layerBit, std::uint32_t mask);
    void AddLarge(const Loose& body);
    void SortIntoBuckets();
    template <class Fn>
    static void PairsOfCell(const Entry* begin, const Entry* end, Fn& fn);
    template <class Fn>
    static void PairsOfRuns(const Entry* a, const Entry* aEnd, const Entry* b, const Entry* bEnd, bool sameRun,
                            Fn& fn);

    // Groups live as long as the grid, so their lists keep their room.
    std::vector<Group> _groups;
    std::array<int, 32> _lastGroupOfLayer;  // where each layer's bodies went last
    std::uint32_t _usedGroups = 0;          // groups with entries this step
    std::size_t _entryCount = 0;
    std::vector<Entry> _sorted;
    std::vector<std::uint32_t> _bucketStarts;  // kept at its largest size
    std::uint32_t _bucketCount = 0;
    std::vector<Loose> _all;    // every body, for the oversized ones to meet
    std::vector<Loose> _large;  // bodies kept out of the table
};

template <class Fn>
void TriggerGrid::PairsOfRuns(const Entry* a, const Entry* aEnd, const Entry* b, const Entry* bEnd, bool sameRun,
                              Fn& fn) {
    for (; a < aEnd; ++a) {
        for (const Entry* other = sameRun ? a + 1 : b; other < bEnd; ++other) {
            // One unbranched test: most pairs in a cell fail some part of it
            // at random, and a branch per part would be mispredicted.
            const std::int32_t firstX = a->firstX > other->firstX ? a->firstX : other->firstX;
            const std::int32_t firstZ = a->firstZ > other->firstZ ? a->firstZ : other->firstZ;
            const bool meet = (a->minX <= other->maxX) & (other->minX <= a->maxX) & (a->minZ <= other->maxZ) &
                              (other->minZ <= a->maxZ) & (a->cellX == other->cellX) & (a->cellZ == other->cellZ) &
                              (firstX == a->cellX) & (firstZ == a->cellZ);
            if (!meet) continue;
            fn(a->body, other->body);
        }
    }
}

template <class Fn>
void TriggerGrid::PairsOfCell(const Entry* begin, const Entry* end, Fn& fn) {
    // The bucket's entries are grouped: compare runs whose groups touch.
    const auto sameGroup = [](const Entry& x, const Entry& y) {
        return x.layerBit == y.layerBit && x.mask == y.mask;
    };
    for (const Entry* a = begin; a < end;) {
        const Entry* aEnd = a + 1;
        while (aEnd < end && sameGroup(*aEnd, *a)) ++aEnd;
        for (const Entry* b = a; b < end;) {
            const Entry* bEnd = b + 1;
            while (bEnd < end && sameGroup(*bEnd, *b)) ++bEnd;
            if (MayTouch(a->layerBit, a->mask, b->layerBit, b->mask))
                PairsOfRuns(a, aEnd, b, bEnd, a == b, fn);
            b = bEnd;
        }
        a = aEnd;
    }
}

template <class Fn>
void TriggerGrid::ForEachCandidatePair(Fn&& fn) {
    SortIntoBuckets();
    const auto total = static_cast<std::uint32_t>(_sorted.size());
    for (std::uint32_t bucket = 0; bucket < _bucketCount; ++bucket) {
        const std::uint32_t begin = _bucketStarts[bucket];
        const std::uint32_t end = bucket + 1 < _bucketCount ? _bucketStarts[bucket + 1] : total;
        if (end - begin >= 2) PairsOfCell(_sorted.data() + begin, _sorted.data() + end, fn);
    }
    for (std::uint32_t i = 0; i < _large.size(); ++i) {
        const Loose& a = _large[i];
        for (const Loose& b : _all) {
            // Two oversized bodies meet once, from the earlier of the two.
            if ((b.largeIndex != kNotLarge && b.largeIndex <= i) ||
                !MayTouch(a.layerBit, a.mask, b.layerBit, b.mask) || !a.MayMeet(b)) {
                continue;
            }
            fn(a.body, b.body);
        }
    }
}

}  // namespace engine
