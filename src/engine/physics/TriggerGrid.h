#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// The broad phase: a uniform grid over the floor (x-z), about two fighters
// wide per cell, rebuilt from scratch every step: everything moves anyway.
//
// Bodies are kept per group (a layer and the layers its bodies may touch,
// which a collider can narrow). Of two groups that may touch, only the
// larger is laid out in cells; each body of the smaller one looks up the
// cells there that may hold a body it meets. A crowd's bodies and mouths
// fill tables, the weapons and meat that may touch them ask, and no step
// ever walks a cell full of bodies that may not touch one another. A table
// covers only the ground its own group stands on, as a plain array of cells
// with no hashing; a group spread far and wide gets coarser cells instead
// of an array of empty ground. A look-up reaches as far as the table's
// widest body, so a group is quickest when its bodies are of a size.
//
// A group of a few bodies is checked against the others' bodies directly,
// as oversized ones are: in their tables where they have one, except for
// the oversized.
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
    // Groups of this many bodies or fewer in a step are checked directly.
    static constexpr std::size_t kFewBodies = 32;

    // With `fewBodies` 0 every group that has a partner goes through the cells.
    explicit TriggerGrid(std::size_t fewBodies = kFewBodies);
    void Clear();
    // How many bodies of each layer the world holds, on or off: a group whose
    // list grows makes room for all of its layer's, so that bodies switching
    // on in a steady step (pooled pieces coming back) find their room.
    void SetLayerRoom(const std::array<std::uint32_t, 32>& bodies);
    // Makes the group bodies of this layer and mask go to, if it is not made
    // yet, with room for the layer's bodies.
    void PrepareGroup(int layer, std::uint32_t mask) { GroupOf(layer, 1u << layer, mask); }
    // `layer` is the body's own layer (0..31), `mask` the layers it may touch.
    void Insert(std::uint32_t body, float minX, float minZ, float maxX, float maxZ, int layer,
                std::uint32_t mask);

    // Calls fn(a, b) once for every pair of bodies whose floor bounds overlap
    // and each of which may touch the other's layer. The narrow tests need
    // not be symmetric, so a is fixed by what was inserted, never by which
    // group filled a table: a body checked directly comes first, then the
    // body of the group made first, then the body inserted first. The order
    // of the calls, too, depends only on what was inserted.
    template <class Fn>
    void ForEachCandidatePair(Fn&& fn) {
        ForEachCandidatePair(fn, [](std::uint32_t, std::uint32_t) {});
    }
    // The same, calling soon(a, b) a few pairs before fn(a, b), so that what
    // fn reads of the two may be on its way by then.
    template <class Fn, class Soon>
    void ForEachCandidatePair(Fn&& fn, Soon&& soon);

private:
    static constexpr std::size_t kSoonPairs = 8;

    // A body of a group as inserted, with the cells it spans.
    struct Member {
        float minX, minZ, maxX, maxZ;
        std::uint32_t body;
        std::int32_t firstX, firstZ;
        std::uint16_t moreX, moreZ;  // cells beyond the first along each axis
    };
    struct Loose {
        Member bounds;  // its cells only where inCells
        std::uint32_t layerBit;
        std::uint32_t mask;
        bool inCells;  // a body of a few, or of no group: not oversized
    };
    // One group's members laid out in cells, each in the one cell of its
    // lowest corner: a counting sort of their indices by cell. A look-up
    // reaches back by the group's widest member, so it finds every member it
    // may meet, each once.
    struct CellTable {
        std::int32_t originX = 0, originZ = 0;  // grid cell of the table's first cell
        std::int32_t width = 0, height = 0;
        int shift = 0;       // a table cell spans 2^shift grid cells along each axis
        float reachX = 0.f;  // how far below a member's bounds a member meeting it may start
        float reachZ = 0.f;
        std::vector<std::uint32_t> starts;   // per cell, where its members start; one more at the end
        std::vector<std::uint32_t> members;  // indices into the group's members, by cell
        std::vector<std::uint32_t> cellOf;   // per member of the group, its cell, worked out once for both passes
    };
    // The table cells a look-up reads; none along an axis where last < first.
    struct CellRange {
        std::int32_t firstX, lastX, firstZ, lastZ;
    };
    struct Candidate {
        std::uint32_t a, b;
    };
    struct Group {
        std::uint32_t layerBit;
        std::uint32_t mask;
        std::uint32_t touches;  // bit per group whose bodies this group's may touch
        std::vector<Member> members;
        CellTable table;
    };
    static constexpr int kNoGroup = -1;
    static std::size_t LayerOf(const Group& group) {
        return static_cast<std::size_t>(std::countr_zero(group.layerBit));
    }

    static bool MayTouch(std::uint32_t layerBitA, std::uint32_t maskA, std::uint32_t layerBitB,
                         std::uint32_t maskB) {
        return (maskA & layerBitB) != 0 && (maskB & layerBitA) != 0;
    }
    // Room for the members a group of this layer can hold, judged by the
    // layer's bodies and by the last step: a group that outgrows its list
    // grows once to its layer's size instead of doubling its way there over
    // many steps of a match.
    void MakeRoom(std::vector<Member>& members, int layer) const;
    std::size_t RoomOfLayer(std::size_t layer) const;
    // The group of this layer and mask, made on first use; kNoGroup once all are taken.
    int GroupOf(int layer, std::uint32_t layerBit, std::uint32_t mask) {
        // Almost always where the layer's last body went.
        const int last = _lastGroupOfLayer[static_cast<std::size_t>(layer)];
        if (last != kNoGroup && _groups[static_cast<std::size_t>(last)].mask == mask) return last;
        return FindOrMakeGroup(layer, layerBit, mask);
    }
    int FindOrMakeGroup(int layer, std::uint32_t layerBit, std::uint32_t mask);
    // Sends groups of few bodies to the oversized list, picks which of the
    // rest fill tables and which look them up, and fills the tables.
    void FillTables();
    // The ground a group's table covers, its cells' size and its reach.
    static void SizeTable(Group& group);
    static void FillTable(Group& group);
    // Room for `more` candidates past `used`.
    Candidate* CandidateRoom(std::size_t used, std::size_t more);
    static std::int32_t TableCellX(const CellTable& table, std::int32_t gridCell) {
        return (gridCell - table.originX) >> table.shift;
    }
    static std::int32_t TableCellZ(const CellTable& table, std::int32_t gridCell) {
        return (gridCell - table.originZ) >> table.shift;
    }
    static CellRange LookUpRange(const CellTable& table, const Member& m);
    // The member indices of row z's cells in the range: one stretch, since
    // the cells of a row lie side by side in the sorted indices.
    static std::span<const std::uint32_t> RowMembers(const CellTable& table, const CellRange& range,
                                                     std::int32_t z) {
        const auto rowStart = static_cast<std::size_t>(z * table.width);
        const std::uint32_t first = table.starts[rowStart + static_cast<std::size_t>(range.firstX)];
        const std::uint32_t end = table.starts[rowStart + static_cast<std::size_t>(range.lastX) + 1];
        return {table.members.data() + first, end - first};
    }
    // Free of branches, since most pairs tested fail some part of it at
    // random; tabled bodies never have NaN bounds (those are oversized).
    static bool TabledBoundsMeet(const Member& a, const Member& b) {
        return (a.minX <= b.maxX) & (b.minX <= a.maxX) & (a.minZ <= b.maxZ) & (b.minZ <= a.maxZ);
    }
    // Both append the pairs they find to the candidates and return their new count.
    std::size_t PairsWithin(const Group& group, std::size_t found);
    std::size_t PairsAcross(std::uint32_t asking, std::uint32_t tabled, std::size_t found);
    template <class Fn>
    void PairsOfLarge(Fn& fn) const;
    // Calls fn(a, b) for every member b of a tabled group that a meets.
    template <class Fn>
    static void PairsInTable(const Member& a, const Group& group, Fn& fn);
    // Written so that a broken (NaN) bound meets everything along its axis.
    template <class A, class B>
    static bool FloorBoundsMeet(const A& a, const B& b) {
        return !(a.minX > b.maxX) && !(b.minX > a.maxX) && !(a.minZ > b.maxZ) && !(b.minZ > a.maxZ);
    }

    // Groups live as long as the grid, so their lists keep their room.
    std::vector<Group> _groups;
    std::array<int, 32> _lastGroupOfLayer;  // where each layer's bodies went last
    // Bodies inserted per layer, this step and the last: no group of a layer
    // holds more than the layer has bodies.
    std::array<std::uint32_t, 32> _layerBodies{};
    std::array<std::uint32_t, 32> _layerBodiesLastStep{};
    std::array<std::uint32_t, 32> _layerRoom{};
    std::size_t _fewBodies;
    std::uint32_t _usedGroups = 0;          // groups with members this step
    std::uint32_t _tableGroups = 0;         // groups laid out in cells this step
    std::uint32_t _selfGroups = 0;          // tabled groups whose bodies may touch one another
    std::array<std::uint32_t, 32> _asks{};  // per group, the tabled groups its bodies look up
    std::vector<Loose> _large;              // bodies kept out of the tables
    std::vector<Candidate> _candidates;     // pairs found in the tables, kept at its largest size
};

template <class Fn>
void TriggerGrid::PairsInTable(const Member& a, const Group& group, Fn& fn) {
    const CellRange range = LookUpRange(group.table, a);
    if (range.firstX > range.lastX) return;
    for (std::int32_t z = range.firstZ; z <= range.lastZ; ++z) {
        for (const std::uint32_t index : RowMembers(group.table, range, z)) {
            const Member& b = group.members[index];
            if (TabledBoundsMeet(a, b)) fn(a.body, b.body);
        }
    }
}

template <class Fn>
void TriggerGrid::PairsOfLarge(Fn& fn) const {
    for (std::size_t i = 0; i < _large.size(); ++i) {
        const Loose& a = _large[i];
        // Every body left in a group: looked up in its table where it has
        // one and the body is not oversized, else one by one.
        for (std::uint32_t g = 0; g < _groups.size(); ++g) {
            const Group& group = _groups[g];
            if (!MayTouch(a.layerBit, a.mask, group.layerBit, group.mask)) continue;
            if (a.inCells && ((_tableGroups >> g) & 1u) != 0) {
                PairsInTable(a.bounds, group, fn);
                continue;
            }
            for (const Member& b : group.members) {
                if (FloorBoundsMeet(a.bounds, b)) fn(a.bounds.body, b.body);
            }
        }
        // Two such bodies meet once, from the earlier of the two.
        for (std::size_t j = i + 1; j < _large.size(); ++j) {
            const Loose& b = _large[j];
            if (MayTouch(a.layerBit, a.mask, b.layerBit, b.mask) && FloorBoundsMeet(a.bounds, b.bounds))
                fn(a.bounds.body, b.bounds.body);
        }
    }
}

template <class Fn, class Soon>
void TriggerGrid::ForEachCandidatePair(Fn&& fn, Soon&& soon) {
    FillTables();
    std::size_t found = 0;
    for (std::uint32_t self = _selfGroups; self != 0; self &= self - 1) {
        found = PairsWithin(_groups[static_cast<std::size_t>(std::countr_zero(self))], found);
    }
    for (std::uint32_t used = _usedGroups; used != 0; used &= used - 1) {
        const auto asking = static_cast<std::uint32_t>(std::countr_zero(used));
        for (std::uint32_t asks = _asks[asking]; asks != 0; asks &= asks - 1) {
            found = PairsAcross(asking, static_cast<std::uint32_t>(std::countr_zero(asks)), found);
        }
    }
    for (std::size_t i = 0; i < found; ++i) {
        if (i + kSoonPairs < found) soon(_candidates[i + kSoonPairs].a, _candidates[i + kSoonPairs].b);
        fn(_candidates[i].a, _candidates[i].b);
    }
    if (!_large.empty()) PairsOfLarge(fn);
}

}  // namespace engine
