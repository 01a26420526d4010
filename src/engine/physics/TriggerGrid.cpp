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

TriggerGrid::TriggerGrid() {
    _lastGroupOfLayer.fill(kNoGroup);
}

void TriggerGrid::Clear() {
    for (std::uint32_t used = _usedGroups; used != 0; used &= used - 1) {
        _groups[static_cast<std::size_t>(std::countr_zero(used))].entries.clear();
    }
    _usedGroups = 0;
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
    _groups.push_back({layerBit, mask, 0, {}});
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
    std::vector<Entry>& entries = _groups[static_cast<std::size_t>(group)].entries;
    _usedGroups |= 1u << group;
    const auto groupIndex = static_cast<std::uint8_t>(group);
    for (std::int32_t x = firstX; x <= lastX; ++x) {
        const std::uint8_t column = x == firstX ? kFirstColumn : 0;
        for (std::int32_t z = firstZ; z <= lastZ; ++z) {
            const auto firstIn = static_cast<std::uint8_t>(column | (z == firstZ ? kFirstRow : 0));
            entries.push_back({x, z, minX, minZ, maxX, maxZ, body, groupIndex, firstIn});
        }
    }
    _entryCount += static_cast<std::size_t>(cells);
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

    for (std::uint32_t used = _usedGroups; used != 0; used &= used - 1) {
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
        if ((_usedGroups & (1u << group)) == 0) continue;
        const std::vector<Entry>& entries = _groups[static_cast<std::size_t>(group)].entries;
        for (std::size_t i = entries.size(); i-- > 0;) {
            const Entry& entry = entries[i];
            _sorted[--_bucketStarts[BucketOf(entry)]] = entry;
        }
    }
}

}  // namespace engine
