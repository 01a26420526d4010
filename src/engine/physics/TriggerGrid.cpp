#include "engine/physics/TriggerGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

#include "engine/core/Lanes.h"

namespace engine {
namespace {

// A table's cells at most, the larger of these: beyond that a group spread
// far and wide gets coarser cells rather than an array of empty ground.
constexpr std::int64_t kMinTableCells = 4096;
constexpr std::int64_t kTableCellsPerMember = 8;
// Cell coordinates beyond this are a broken position, not a place in an arena.
constexpr float kFarthestCell = 1e8f;
// A look-up reaches back a little further than the widest member, so that no
// rounding of the widths or of the subtraction can cost a pair.
constexpr float kReachSlack = 1e-5f;

// A crowd that keeps spreading out sets a new largest table now and then:
// growing by half again, rather than to the exact size, makes that an
// allocation in a few steps of the match instead of one per new high.
template <class T>
void ResizeWithRoom(std::vector<T>& items, std::size_t size) {
    if (items.capacity() < size) items.reserve(std::max(size, items.capacity() + items.capacity() / 2));
    items.resize(size);
}

// std::floor without SSE4.1 is a long sequence; the value is known to be in range.
std::int32_t FloorToCell(float value) {
    const auto truncated = static_cast<std::int32_t>(value);
    return truncated - (value < static_cast<float>(truncated) ? 1 : 0);
}

// A body's four bounds at once, as one vector on any target that has them:
// a step inserts every body, and checking and flooring them one by one took
// a good part of the insert. Lanes hold the bounds, Ints their cells.
using Ints = std::int32_t __attribute__((vector_size(16)));

// Whether every lane of a comparison is true (-1).
bool AllLanes(Ints lanes) {
#ifdef __SSE__
    return _mm_movemask_ps(reinterpret_cast<__m128>(lanes)) == 0xf;
#else
    return (lanes[0] & lanes[1] & lanes[2] & lanes[3]) != 0;
#endif
}

// The cells of the lowest and highest corners, (x, z, x, z); the values
// are known to be in range.
Ints FloorToCells(Lanes values) {
    const Ints truncated = __builtin_convertvector(values, Ints);
    // A true lane of a vector comparison is -1.
    return truncated + (values < __builtin_convertvector(truncated, Lanes));
}

// A member's floor bounds as (minX, minZ, maxX, maxZ).
template <class Bounded>
Lanes BoundsOf(const Bounded& member) {
    return Lanes{member.minX, member.minZ, member.maxX, member.maxZ};
}

// The four tests of two floor bounds meeting as one comparison of lanes:
// a meets b where every lane of Lows(a) is at most that of Highs(b). The
// negated lanes turn b.minX <= a.maxX into -a.maxX <= -b.minX, which is the
// same test to the last bit.
Lanes Lows(const Lanes& bounds) {
    return __builtin_shufflevector(bounds, -bounds, 0, 1, 6, 7);
}

Lanes Highs(const Lanes& bounds) {
    return __builtin_shufflevector(bounds, -bounds, 2, 3, 4, 5);
}

}  // namespace

TriggerGrid::TriggerGrid(std::size_t fewBodies) : _fewBodies(fewBodies) {
    _lastGroupOfLayer.fill(kNoGroup);
    // Every small group may end up here in one step, besides the oversized.
    _large.reserve(kMaxGroups * kFewBodies);
}

void TriggerGrid::SetLayerRoom(const std::array<std::uint32_t, 32>& bodies) {
    _layerRoom = bodies;
    for (Group& group : _groups) {
        const std::size_t layer = LayerOf(group);
        if (group.members.capacity() < _layerRoom[layer]) group.members.reserve(RoomOfLayer(layer));
    }
}

std::size_t TriggerGrid::RoomOfLayer(std::size_t layer) const {
    // A quarter more: pieces that come and go (weapons taken from a shelf
    // and put back) then set new highs without growing the lists.
    const std::size_t bodies = _layerRoom[layer];
    return bodies + bodies / 4;
}

void TriggerGrid::Clear() {
    for (std::uint32_t used = _usedGroups; used != 0; used &= used - 1) {
        Group& group = _groups[static_cast<std::size_t>(std::countr_zero(used))];
        group.members.clear();
    }
    _layerBodiesLastStep = _layerBodies;
    _layerBodies.fill(0);
    _usedGroups = 0;
    _tableGroups = 0;
    _selfGroups = 0;
    _large.clear();
}

int TriggerGrid::FindOrMakeGroup(int layer, std::uint32_t layerBit, std::uint32_t mask) {
    int& last = _lastGroupOfLayer[static_cast<std::size_t>(layer)];
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        if (_groups[g].layerBit == layerBit && _groups[g].mask == mask) return last = static_cast<int>(g);
    }
    if (_groups.size() == kMaxGroups) return kNoGroup;
    const auto added = static_cast<std::uint32_t>(_groups.size());
    _groups.push_back({layerBit, mask, 0, {}, {}});
    _groups.back().members.reserve(RoomOfLayer(static_cast<std::size_t>(layer)));
    for (std::uint32_t g = 0; g <= added; ++g) {
        Group& other = _groups[g];
        if (!MayTouch(layerBit, mask, other.layerBit, other.mask)) continue;
        other.touches |= 1u << added;
        _groups[added].touches |= 1u << g;
    }
    return last = static_cast<int>(added);
}

void TriggerGrid::Insert(std::uint32_t body, float minX, float minZ, float maxX, float maxZ, int layer,
                         std::uint32_t mask) {
    const std::uint32_t layerBit = 1u << layer;
    constexpr float kInverse = 1.f / kCellSize;
    constexpr float kNone = std::numeric_limits<float>::infinity();
    // Only the lowest corner is checked from below and the highest from
    // above, and any NaN bound fails, so it lands in the oversized list.
    constexpr Lanes kLowest = {-kFarthestCell, -kFarthestCell, -kNone, -kNone};
    constexpr Lanes kHighest = {kNone, kNone, kFarthestCell, kFarthestCell};
    const Lanes bounds = {minX, minZ, maxX, maxZ};
    const Lanes values = bounds * kInverse;
    const bool inRange = AllLanes((values >= kLowest) & (values <= kHighest));
    const Ints corners = inRange ? FloorToCells(values) : Ints{0, 0, 0, 0};
    const std::int32_t moreX = corners[2] - corners[0];
    const std::int32_t moreZ = corners[3] - corners[1];
    const std::int64_t cells = std::int64_t{moreX + 1} * std::int64_t{moreZ + 1};
    const int group = GroupOf(layer, layerBit, mask);
    const bool inCells = inRange && cells <= kMaxCellsPerBody;
    const Member member = inCells ? Member{minX, minZ, maxX, maxZ, body, corners[0], corners[1],
                                           static_cast<std::uint16_t>(moreX), static_cast<std::uint16_t>(moreZ)}
                                  : Member{minX, minZ, maxX, maxZ, body, 0, 0, 0, 0};
    if (!inCells || group == kNoGroup) {
        _large.push_back({member, layerBit, mask, inCells});
        return;
    }
    std::vector<Member>& members = _groups[static_cast<std::size_t>(group)].members;
    ++_layerBodies[static_cast<std::size_t>(layer)];
    if (members.size() == members.capacity()) MakeRoom(members, layer);
    members.push_back(member);
    _usedGroups |= 1u << group;
}

void TriggerGrid::MakeRoom(std::vector<Member>& members, int layer) const {
    constexpr std::size_t kFirstRoom = 8;
    const auto index = static_cast<std::size_t>(layer);
    const std::size_t layerBodies = std::max(_layerBodiesLastStep[index], _layerRoom[index]);
    members.reserve(std::max({kFirstRoom, 2 * members.capacity(), layerBodies}));
}

void TriggerGrid::FillTables() {
    std::uint32_t many = 0;
    for (std::uint32_t used = _usedGroups; used != 0; used &= used - 1) {
        const int index = std::countr_zero(used);
        Group& group = _groups[static_cast<std::size_t>(index)];
        if (group.members.size() > _fewBodies) {
            many |= 1u << index;
            continue;
        }
        for (const Member& m : group.members) {
            _large.push_back({m, group.layerBit, group.mask, true});
        }
        group.members.clear();
    }
    _usedGroups = many;
    // Of two groups that may touch, the larger fills a table and the other
    // asks it; a group that may touch itself fills one too.
    for (std::uint32_t left = many; left != 0; left &= left - 1) {
        const auto index = static_cast<std::uint32_t>(std::countr_zero(left));
        const Group& group = _groups[index];
        _asks[index] = 0;
        if ((group.touches >> index) & 1u) _selfGroups |= 1u << index;
        for (std::uint32_t partners = group.touches & many & ~(1u << index); partners != 0;
             partners &= partners - 1) {
            const auto other = static_cast<std::uint32_t>(std::countr_zero(partners));
            const std::size_t size = group.members.size();
            const std::size_t otherSize = _groups[other].members.size();
            if (size < otherSize || (size == otherSize && index > other)) _asks[index] |= 1u << other;
        }
        _tableGroups |= _asks[index];
    }
    _tableGroups |= _selfGroups;
    for (std::uint32_t tabled = _tableGroups; tabled != 0; tabled &= tabled - 1) {
        FillTable(_groups[static_cast<std::size_t>(std::countr_zero(tabled))]);
    }
}

void TriggerGrid::SizeTable(Group& group) {
    CellTable& table = group.table;
    std::int32_t minX = group.members.front().firstX, minZ = group.members.front().firstZ;
    std::int32_t maxX = minX, maxZ = minZ;
    float reachX = 0.f, reachZ = 0.f;
    for (const Member& m : group.members) {
        minX = std::min(minX, m.firstX);
        minZ = std::min(minZ, m.firstZ);
        maxX = std::max(maxX, m.firstX);
        maxZ = std::max(maxZ, m.firstZ);
        reachX = std::max(reachX, m.maxX - m.minX);
        reachZ = std::max(reachZ, m.maxZ - m.minZ);
    }
    int shift = 0;
    auto cellsAt = [&](int s) {
        return (std::int64_t{(maxX - minX) >> s} + 1) * (std::int64_t{(maxZ - minZ) >> s} + 1);
    };
    const std::int64_t maxCells = std::max(kMinTableCells, kTableCellsPerMember * std::ssize(group.members));
    while (cellsAt(shift) > maxCells) ++shift;
    table.originX = minX;
    table.originZ = minZ;
    table.shift = shift;
    table.width = ((maxX - minX) >> shift) + 1;
    table.height = ((maxZ - minZ) >> shift) + 1;
    table.reachX = reachX;
    table.reachZ = reachZ;
}

void TriggerGrid::FillTable(Group& group) {
    SizeTable(group);
    CellTable& table = group.table;
    const auto cells = static_cast<std::size_t>(table.width) * static_cast<std::size_t>(table.height);
    ResizeWithRoom(table.starts, cells + 1);
    std::fill(table.starts.begin(), table.starts.end(), 0u);

    const std::size_t count = group.members.size();
    ResizeWithRoom(table.cellOf, count);
    for (std::size_t i = 0; i < count; ++i) {
        const Member& m = group.members[i];
        const auto cell = static_cast<std::uint32_t>(TableCellZ(table, m.firstZ) * table.width +
                                                     TableCellX(table, m.firstX));
        table.cellOf[i] = cell;
        ++table.starts[cell];
    }
    // Each cell's count becomes its end, and filling walks it down to its start.
    std::uint32_t running = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        running += table.starts[cell];
        table.starts[cell] = running;
    }
    table.starts[cells] = running;
    ResizeWithRoom(table.members, count);
    for (std::uint32_t i = 0; i < count; ++i) table.members[--table.starts[table.cellOf[i]]] = i;
}

TriggerGrid::CellRange TriggerGrid::LookUpRange(const CellTable& table, const Member& m) {
    constexpr float kInverse = 1.f / kCellSize;
    const float lowX = m.minX - table.reachX - (std::abs(m.minX) + table.reachX) * kReachSlack;
    const float lowZ = m.minZ - table.reachZ - (std::abs(m.minZ) + table.reachZ) * kReachSlack;
    // The table holds nothing outside its own cells.
    return {std::max(TableCellX(table, FloorToCell(lowX * kInverse)), 0),
            std::min(TableCellX(table, m.firstX + m.moreX), table.width - 1),
            std::max(TableCellZ(table, FloorToCell(lowZ * kInverse)), 0),
            std::min(TableCellZ(table, m.firstZ + m.moreZ), table.height - 1)};
}

TriggerGrid::Candidate* TriggerGrid::CandidateRoom(std::size_t used, std::size_t more) {
    if (_candidates.size() < used + more) _candidates.resize(std::max(used + more, 2 * _candidates.size()));
    return _candidates.data() + used;
}

std::size_t TriggerGrid::PairsWithin(const Group& group, std::size_t found) {
    const CellTable& table = group.table;
    const std::vector<Member>& members = group.members;
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        const Member& a = members[i];
        const CellRange range = LookUpRange(table, a);
        if (range.firstX > range.lastX) continue;
        const Lanes lows = Lows(BoundsOf(a));
        for (std::int32_t z = range.firstZ; z <= range.lastZ; ++z) {
            const std::span<const std::uint32_t> row = RowMembers(table, range, z);
            Candidate* out = CandidateRoom(found, row.size());
            for (const std::uint32_t index : row) {
                // Written every time and kept only where the pair meets.
                const Member& b = members[index];
                *out = {a.body, b.body};
                out += ((index > i) & AllLanes(lows <= Highs(BoundsOf(b)))) ? 1 : 0;
            }
            found = static_cast<std::size_t>(out - _candidates.data());
        }
    }
    return found;
}

std::size_t TriggerGrid::PairsAcross(std::uint32_t asking, std::uint32_t tabled, std::size_t found) {
    const CellTable& table = _groups[tabled].table;
    const std::vector<Member>& tabledMembers = _groups[tabled].members;
    // Which body of the pair is named first follows the groups' order.
    const bool askingFirst = asking < tabled;
    for (const Member& a : _groups[asking].members) {
        const CellRange range = LookUpRange(table, a);
        if (range.firstX > range.lastX) continue;
        const Lanes lows = Lows(BoundsOf(a));
        for (std::int32_t z = range.firstZ; z <= range.lastZ; ++z) {
            const std::span<const std::uint32_t> row = RowMembers(table, range, z);
            Candidate* out = CandidateRoom(found, row.size());
            for (const std::uint32_t index : row) {
                const Member& b = tabledMembers[index];
                *out = askingFirst ? Candidate{a.body, b.body} : Candidate{b.body, a.body};
                out += AllLanes(lows <= Highs(BoundsOf(b))) ? 1 : 0;
            }
            found = static_cast<std::size_t>(out - _candidates.data());
        }
    }
    return found;
}

}  // namespace engine
