#include "engine/physics/TriggerGrid.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void TriggerGrid::Clear() {
    _entries.clear();
    _all.clear();
    _large.clear();
}

void TriggerGrid::Insert(std::uint32_t body, float minX, float minZ, float maxX, float maxZ,
                         std::uint32_t layerBit, std::uint32_t mask) {
    constexpr float kInverse = 1.f / kCellSize;
    const float x0 = std::floor(minX * kInverse);
    const float z0 = std::floor(minZ * kInverse);
    const float x1 = std::floor(maxX * kInverse);
    const float z1 = std::floor(maxZ * kInverse);
    // Written so that NaN bounds land in the oversized list too.
    const bool placeable = x0 >= -kFarthestCell && z0 >= -kFarthestCell && x1 <= kFarthestCell &&
                           z1 <= kFarthestCell && (x1 - x0 + 1.f) * (z1 - z0 + 1.f) <= kMaxCellsPerBody;
    if (!placeable) {
        _all.push_back({body, layerBit, mask, static_cast<std::uint32_t>(_large.size())});
        _large.push_back({body, layerBit, mask, static_cast<std::uint32_t>(_large.size())});
        return;
    }
    _all.push_back({body, layerBit, mask, kNotLarge});
    const auto firstX = static_cast<std::int32_t>(x0);
    const auto firstZ = static_cast<std::int32_t>(z0);
    const auto lastX = static_cast<std::int32_t>(x1);
    const auto lastZ = static_cast<std::int32_t>(z1);
    for (std::int32_t x = firstX; x <= lastX; ++x) {
        for (std::int32_t z = firstZ; z <= lastZ; ++z) {
            _entries.push_back({x, z, firstX, firstZ, body, layerBit, mask, 0});
        }
    }
}

void TriggerGrid::SortIntoBuckets() {
    // About two buckets per entry keeps unrelated cells from sharing one.
    std::uint32_t buckets = kMinBuckets;
    while (buckets < _entries.size() * 2) buckets *= 2;
    if (_bucketStarts.size() < buckets) _bucketStarts.resize(buckets);
    _bucketCount = buckets;
    const std::uint32_t mask = buckets - 1;
    std::fill(_bucketStarts.begin(), _bucketStarts.begin() + buckets, 0u);

    for (Entry& entry : _entries) {
        entry.bucket = HashCell(entry.cellX, entry.cellZ) & mask;
        ++_bucketStarts[entry.bucket];
    }
    std::uint32_t running = 0;
    for (std::uint32_t b = 0; b < buckets; ++b) {
        running += _bucketStarts[b];
        _bucketStarts[b] = running;
    }
    // Filled from the back, so each bucket keeps insertion order and its
    // running end walks down to its start.
    _sorted.resize(_entries.size());
    for (std::size_t i = _entries.size(); i-- > 0;) {
        const Entry& entry = _entries[i];
        _sorted[--_bucketStarts[entry.bucket]] = entry;
    }
}

}  // namespace engine
