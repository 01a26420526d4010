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
    void Insert(std::uint32_t body, float minX, float minZ, float maxX, float maxZ, int layer,
                std::uint32_t mask);

    // Calls fn(a, b) once for every pair of bodies whose floor bounds overlap
    // in a cell they share and each of which may touch the other's layer.
    // The order depends only on what was inserted.
    template <class Fn>
    void ForEachCandidatePair(Fn&& fn);

private:
    // One cell of a body. The table is written, sorted and read once a
    // step, so it is kept to half a cache line.
    struct Entry {
        std::int32_t cellX, cellZ;
        float minX, minZ, maxX, maxZ;
        std::uint32_t body;
        std::uint8_t group;
        // kFirstColumn and kFirstRow where this is the body's first cell
        // along x or z: a pair is reported only in the first cell both share,
        // so bodies spanning several cells meet once.
        std::uint8_t firstIn;
    };
    static_assert(sizeof(Entry) == 32);
    struct Loose {
        float minX, minZ, maxX, maxZ;
        std::uint32_t body;
        std::uint32_t layerBit;
        std::uint32_t mask;
    };
    struct Group {
        std::uint32_t layerBit;
        std::uint32_t mask;
        std::uint32_t touches;  // bit per group whose bodies this group's may touch
        std::vector<Entry> entries;
    };
    static constexpr std::uint8_t kFirstColumn = 1;
    static constexpr std::uint8_t kFirstRow = 2;
    static constexpr int kNoGroup = -1;

    static bool MayTouch(std::uint32_t layerBitA, std::uint32_t maskA, std::uint32_t layerBitB,
                         std::uint32_t maskB) {
        return (maskA & layerBitB) != 0 && (maskB & layerBitA) != 0;
    }
    // The group of this layer and mask, made on first use; kNoGroup once all are taken.
    int GroupOf(int layer, std::uint32_t layerBit, std::uint32_t mask);
    std::uint32_t BucketOf(const Entry& entry) const;
    void SortIntoBuckets();
    template <class Fn>
    void PairsOfCell(const Entry* begin, const Entry* end, Fn& fn) const;
    template <class Fn>
    static void PairsOfRuns(const Entry* a, const Entry* aEnd, const Entry* b, const Entry* bEnd,
                            bool sameRun, Fn& fn);
    template <class Fn>
    void PairsOfLarge(Fn& fn) const;
    // Written so that a broken (NaN) bound meets everything along its axis.
    template <class A, class B>
    static bool FloorBoundsMeet(const A& a, const B& b) {
        return !(a.minX > b.maxX) && !(b.minX > a.maxX) && !(a.minZ > b.maxZ) && !(b.minZ > a.maxZ);
    }

    // Groups live as long as the grid, so their lists keep their room.
    std::vector<Group> _groups;
    std::array<int, 32> _lastGroupOfLayer;  // where each layer's bodies went last
    std::uint32_t _usedGroups = 0;          // groups with entries this step
    std::size_t _entryCount = 0;
    std::vector<Entry> _sorted;
    std::vector<std::uint32_t> _bucketStarts;  // kept at its largest size
    std::uint32_t _bucketCount = 0;
    std::vector<std::uint32_t> _crowdedBuckets;  // those of two entries or more; sized as _bucketStarts
    std::uint32_t _crowdedCount = 0;
    std::vector<Loose> _large;  // bodies kept out of the table
};

template <class Fn>
void TriggerGrid::PairsOfRuns(const Entry* a, const Entry* aEnd, const Entry* b, const Entry* bEnd,
                              bool sameRun, Fn& fn) {
    for (; a < aEnd; ++a) {
        for (const Entry* other = sameRun ? a + 1 : b; other < bEnd; ++other) {
            // One unbranched test: most pairs in a cell fail some part of it
            // at random, and a branch per part would be mispredicted. The
            // first cell both share is where one of them has its first
            // column and one (maybe the other) its first row.
            const bool meet = (a->minX <= other->maxX) & (other->minX <= a->maxX) & (a->minZ <= other->maxZ) &
                              (other->minZ <= a->maxZ) & (a->cellX == other->cellX) &
                              (a->cellZ == other->cellZ) &
                              ((a->firstIn | other->firstIn) == (kFirstColumn | kFirstRow));
            if (!meet) continue;
            fn(a->body, other->body);
        }
    }
}

template <class Fn>
void TriggerGrid::PairsOfCell(const Entry* begin, const Entry* end, Fn& fn) const {
    // The bucket's entries are grouped: compare runs whose groups touch.
    for (const Entry* a = begin; a < end;) {
        const Entry* aEnd = a + 1;
        while (aEnd < end && aEnd->group == a->group) ++aEnd;
        const std::uint32_t touches = _groups[a->group].touches;
        for (const Entry* b = a; b < end;) {
            const Entry* bEnd = b + 1;
            while (bEnd < end && bEnd->group == b->group) ++bEnd;
            if ((touches >> b->group) & 1u) PairsOfRuns(a, aEnd, b, bEnd, a == b, fn);
            b = bEnd;
        }
        a = aEnd;
    }
}

template <class Fn>
void TriggerGrid::PairsOfLarge(Fn& fn) const {
    for (std::size_t i = 0; i < _large.size(); ++i) {
        const Loose& a = _large[i];
        // Every body in the table once, by its first cell.
        for (const Group& group : _groups) {
            if (!MayTouch(a.layerBit, a.mask, group.layerBit, group.mask)) continue;
            for (const Entry& b : group.entries) {
                if (b.firstIn == (kFirstColumn | kFirstRow) && FloorBoundsMeet(a, b)) fn(a.body, b.body);
            }
        }
        // Two oversized bodies meet once, from the earlier of the two.
        for (std::size_t j = i + 1; j < _large.size(); ++j) {
            const Loose& b = _large[j];
            if (MayTouch(a.layerBit, a.mask, b.layerBit, b.mask) && FloorBoundsMeet(a, b)) fn(a.body, b.body);
        }
    }
}

template <class Fn>
void TriggerGrid::ForEachCandidatePair(Fn&& fn) {
    SortIntoBuckets();
    const auto total = static_cast<std::uint32_t>(_sorted.size());
    for (std::uint32_t i = 0; i < _crowdedCount; ++i) {
        const std::uint32_t bucket = _crowdedBuckets[i];
        const std::uint32_t begin = _bucketStarts[bucket];
        const std::uint32_t end = bucket + 1 < _bucketCount ? _bucketStarts[bucket + 1] : total;
        PairsOfCell(_sorted.data() + begin, _sorted.data() + end, fn);
    }
    if (!_large.empty()) PairsOfLarge(fn);
}

}  // namespace engine
