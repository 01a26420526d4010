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

void TriggerGrid::Clear() {
    for (std::uint32_t used = _usedLayers; used != 0; used &= used - 1) _entries[std::countr_zero(used)].clear();
    _usedLayers = 0;
    _entryCount = 0;
    _all.clear();
    _large.clear();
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
    const bool inRange = x0 >= -kFarthestCell && z0 >= -kFarthestCell && x1 <= kFarthestCell && z1 <= kFarthestCell;
    const std::int32_t firstX = inRange ? FloorToCell(x0) : 0;
    const std::int32_t firstZ = inRange ? FloorToCell(z0) : 0;
    const std::int32_t lastX = inRange ? FloorToCell(x1) : 0;
    const std::int32_t lastZ = inRange ? FloorToCell(z1) : 0;
    const std::int64_t cells = std::int64_t{lastX - firstX + 1} * std::int64_t{lastZ - firstZ + 1};
    if (!inRange || cells > kMaxCellsPerBody) {
        _all.push_back({body, layerBit, mask, static_cast<std::uint32_t>(_large.size())});
        _large.push_back({body, layerBit, mask, static_cast<std::uint32_t>(_large.size())});
        return;
    }
    _all.push_back({body, layerBit, mask, kNotLarge});
    std::vector<Entry>& entries = _entries[static_cast<std::size_t>(layer)];
    _usedLayers |= layerBit;
    for (std::int32_t x = firstX; x <= lastX; ++x) {
        for (std::int32_t z = firstZ; z <= lastZ; ++z) {
            entries.push_back({x, z, firstX, firstZ, minX, minZ, maxX, maxZ, body, layerBit, mask, 0});
        }
    }
    _entryCount += static_cast<std::size_t>(cells);
}

void TriggerGrid::SortIntoBuckets() {
    // About two buckets per entry keeps unrelated cells from sharing one.
    std::uint32_t buckets = kMinBuckets;
    while (buckets < _entryCount * 2) buckets *= 2;
    if (_bucketStarts.size() < buckets) _bucketStarts.resize(buckets);
    _bucketCount = buckets;
    const std::uint32_t mask = buckets - 1;
    std::fill(_bucketStarts.begin(), _bucketStarts.begin() + buckets, 0u);

    for (std::uint32_t used = _usedLayers; used != 0; used &= used - 1) {
        for (Entry& entry : _entries[std::countr_zero(used)]) {
            entry.bucket = HashCell(entry.cellX, entry.cellZ) & mask;
            ++_bucketStarts[entry.bucket];
        }
    }
    std::uint32_t running = 0;
    for (std::uint32_t b = 0; b < buckets; ++b) {
        running += _bucketStarts[b];
        _bucketStarts[b] = running;
    }
    // Filled from the back, highest layer first, so each bucket holds its
    // entries by layer and in insertion order within a layer, and its running
    // end walks down to its start.
    _sorted.resize(_entryCount);
    for (int layer = kLayerCount - 1; layer >= 0; --layer) {
        if ((_usedLayers & (1u << layer)) == 0) continue;
        const std::vector<Entry>& entries = _entries[static_cast<std::size_t>(layer)];
        for (std::size_t i = entries.size(); i-- > 0;) {
            const Entry& entry = entries[i];
            _sorted[--_bucketStarts[entry.bucket]] = entry;
        }
    }
}

}  // namespace engine
