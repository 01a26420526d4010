#include "engine/physics/TriggerGrid.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

constexpr std::uint32_t kMinBuckets = 1024;
// Cell coordinates beyond this are a broken position, not a place in an arena.
constexpr float kFarthestCell = 1e8f;

std::uint32_t HashCell(std::int32_t x, std::int32_t z) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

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
        group.entries.clear();
    }
    _usedGroups = 0;
    _tableGroups = 0;
    _entryCount = 0;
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

void TriggerGrid::FillTable() {
    std::uint32_t inTable = 0;
    for (std::uint32_t used = _usedGroups; used != 0; used &= used - 1) {
        const int index = std::countr_zero(used);
        Group& group = _groups[static_cast<std::size_t>(index)];
        if (group.members.size() > _fewBodies) {
            inTable |= 1u << index;
            continue;
        }
        for (const Member& m : group.members) {
            _large.push_back({m.minX, m.minZ, m.maxX, m.maxZ, m.body, group.layerBit, group.mask});
        }
        group.members.clear();
    }
    for (std::uint32_t candidates = inTable; candidates != 0; candidates &= candidates - 1) {
        const int index = std::countr_zero(candidates);
        Group& group = _groups[static_cast<std::size_t>(index)];
        if ((group.touches & inTable) == 0) continue;
        _tableGroups |= 1u << index;
        AddEntries(group, static_cast<std::uint8_t>(index));
    }
}

void TriggerGrid::AddEntries(Group& group, std::uint8_t groupIndex) {
    for (const Member& m : group.members) {
        for (std::int32_t dx = 0; dx <= m.moreX; ++dx) {
            const std::uint8_t column = dx == 0 ? kFirstColumn : 0;
            for (std::int32_t dz = 0; dz <= m.moreZ; ++dz) {
                const auto firstIn = static_cast<std::uint8_t>(column | (dz == 0 ? kFirstRow : 0));
                group.entries.push_back({m.firstX + dx, m.firstZ + dz, m.minX, m.minZ, m.maxX, m.maxZ, m.body,
                                         groupIndex, firstIn});
            }
        }
        _entryCount += (std::size_t{m.moreX} + 1) * (std::size_t{m.moreZ} + 1);
    }
}

std::uint32_t TriggerGrid::BucketOf(const Entry& entry) const {
    // Hashed again rather than kept: the entry stays at 32 bytes.
    return HashCell(entry.cellX, entry.cellZ) & (_bucketCount - 1);
}

void TriggerGrid::SortIntoBuckets() {
    // About two buckets per entry keeps unrelated cells from sharing one.
    std::uint32_t buckets = kMinBuckets;
    while (buckets < _entryCount * 2) buckets *= 2;
    if (_bucketStarts.size() < buckets) {
        _bucketStarts.resize(buckets);
        _crowdedBuckets.resize(buckets);
    }
    _bucketCount = buckets;
    std::fill(_bucketStarts.begin(), _bucketStarts.begin() + buckets, 0u);

    for (std::uint32_t used = _tableGroups; used != 0; used &= used - 1) {
        for (const Entry& entry : _groups[static_cast<std::size_t>(std::countr_zero(used))].entries) {
            ++_bucketStarts[BucketOf(entry)];
        }
    }
    // Most buckets hold one entry or none: the pair walk visits only the
    // others, listed here without a branch that would be mispredicted.
    std::uint32_t running = 0;
    std::uint32_t crowded = 0;
    for (std::uint32_t b = 0; b < buckets; ++b) {
        const std::uint32_t count = _bucketStarts[b];
        running += count;
        _bucketStarts[b] = running;
        _crowdedBuckets[crowded] = b;
        crowded += count >= 2 ? 1u : 0u;
    }
    _crowdedCount = crowded;
    // Filled from the back, last group first, so each bucket holds its
    // entries by group and in insertion order within a group, and its running
    // end walks down to its start.
    _sorted.resize(_entryCount);
    for (int group = static_cast<int>(_groups.size()) - 1; group >= 0; --group) {
        if ((_tableGroups & (1u << group)) == 0) continue;
        const std::vector<Entry>& entries = _groups[static_cast<std::size_t>(group)].entries;
        for (std::size_t i = entries.size(); i-- > 0;) {
            const Entry& entry = entries[i];
            _sorted[--_bucketStarts[BucketOf(entry)]] = entry;
        }
    }
}

}  // namespace engine
