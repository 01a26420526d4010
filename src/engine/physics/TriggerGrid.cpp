#include "engine/physics/TriggerGrid.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

// A table's cells at most: beyond this a group spread far and wide gets
// coarser cells rather than an array of empty ground.
constexpr std::int64_t kMaxTableCells = std::int64_t{1} << 18;
// Cell coordinates beyond this are a broken position, not a place in an arena.
constexpr float kFarthestCell = 1e8f;

// std::floor without SSE4.1 is a long sequence; the value is known to be in range.
std::int32_t FloorToCell(float value) {
    const auto truncated = static_cast<std::int32_t>(value);
    return truncated - (value < static_cast<float>(truncated) ? 1 : 0);
}

}  // namespace

TriggerGrid::TriggerGrid(std::size_t fewBodies) : _fewBodies(fewBodies) {
    _lastGroupOfLayer.fill(kNoGroup);
}

void TriggerGrid::Clear() {
    for (std::uint32_t used = _usedGroups; used != 0; used &= used - 1) {
        Group& group = _groups[static_cast<std::size_t>(std::countr_zero(used))];
        group.members.clear();
    }
    for (std::uint32_t tabled = _tableGroups; tabled != 0; tabled &= tabled - 1) {
        EmptyTable(_groups[static_cast<std::size_t>(std::countr_zero(tabled))].table);
    }
    _usedGroups = 0;
    _tableGroups = 0;
    _selfGroups = 0;
    _large.clear();
}

int TriggerGrid::GroupOf(int layer, std::uint32_t layerBit, std::uint32_t mask) {
    int& last = _lastGroupOfLayer[static_cast<std::size_t>(layer)];
    if (last != kNoGroup && _groups[static_cast<std::size_t>(last)].mask == mask) return last;
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        if (_groups[g].layerBit == layerBit && _groups[g].mask == mask) return last = static_cast<int>(g);
    }
    if (_groups.size() == kMaxGroups) return kNoGroup;
    const auto added = static_cast<std::uint32_t>(_groups.size());
    _groups.push_back({layerBit, mask, 0, {}, {}});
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
    const float x0 = minX * kInverse;
    const float z0 = minZ * kInverse;
    const float x1 = maxX * kInverse;
    const float z1 = maxZ * kInverse;
    // Written so that NaN bounds land in the oversized list too.
    const bool inRange =
        x0 >= -kFarthestCell && z0 >= -kFarthestCell && x1 <= kFarthestCell && z1 <= kFarthestCell;
    const std::int32_t firstX = inRange ? FloorToCell(x0) : 0;
    const std::int32_t firstZ = inRange ? FloorToCell(z0) : 0;
    const std::int32_t lastX = inRange ? FloorToCell(x1) : 0;
    const std::int32_t lastZ = inRange ? FloorToCell(z1) : 0;
    const std::int64_t cells = std::int64_t{lastX - firstX + 1} * std::int64_t{lastZ - firstZ + 1};
    const int group = GroupOf(layer, layerBit, mask);
    if (!inRange || cells > kMaxCellsPerBody || group == kNoGroup) {
        _large.push_back({minX, minZ, maxX, maxZ, body, layerBit, mask});
        return;
    }
    _groups[static_cast<std::size_t>(group)].members.push_back({minX, minZ, maxX, maxZ, body, firstX, firstZ,
                                                                static_cast<std::uint16_t>(lastX - firstX),
                                                                static_cast<std::uint16_t>(lastZ - firstZ)});
    _usedGroups |= 1u << group;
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
            _large.push_back({m.minX, m.minZ, m.maxX, m.maxZ, m.body, group.layerBit, group.mask});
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

void TriggerGrid::FillTable(Group& group) {
    CellTable& table = group.table;
    std::int32_t minX = group.members.front().firstX, minZ = group.members.front().firstZ;
    std::int32_t maxX = minX, maxZ = minZ;
    for (const Member& m : group.members) {
        minX = std::min(minX, m.firstX);
        minZ = std::min(minZ, m.firstZ);
        maxX = std::max(maxX, m.firstX + m.moreX);
        maxZ = std::max(maxZ, m.firstZ + m.moreZ);
    }
    int shift = 0;
    auto cellsAt = [&](int s) {
        return (std::int64_t{(maxX - minX) >> s} + 1) * (std::int64_t{(maxZ - minZ) >> s} + 1);
    };
    while (cellsAt(shift) > kMaxTableCells) ++shift;
    table.originX = minX;
    table.originZ = minZ;
    table.shift = shift;
    table.width = ((maxX - minX) >> shift) + 1;
    table.height = ((maxZ - minZ) >> shift) + 1;
    const auto cells = static_cast<std::size_t>(table.width) * static_cast<std::size_t>(table.height);
    if (table.heads.size() < cells) table.heads.resize(cells, kNoLink);

    // Each cell's list runs from the last member linked to the first; the
    // pair walks do not care which way.
    for (std::uint32_t i = 0; i < group.members.size(); ++i) {
        const CellSpan span = SpanIn(table, group.members[i]);
        for (std::int32_t z = span.firstZ; z <= span.lastZ; ++z) {
            for (std::int32_t x = span.firstX; x <= span.lastX; ++x) {
                const auto cell = static_cast<std::uint32_t>(z * table.width + x);
                std::int32_t& head = table.heads[cell];
                table.links.push_back({i, head, cell});
                head = static_cast<std::int32_t>(table.links.size() - 1);
            }
        }
    }
}

void TriggerGrid::EmptyTable(CellTable& table) {
    for (const CellTable::Link& link : table.links) table.heads[link.cell] = kNoLink;
    table.links.clear();
}

}  // namespace engine
