#include "engine/physics/OverlapPairs.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

// Below this a comparison sort is quicker than clearing the digit counts.
constexpr std::size_t kRadixFrom = 64;
// Digits about as wide as the count of pairs: a few hundred pairs take more
// passes over fewer counts, a crowd's hundreds of thousands the reverse.
constexpr int kMinDigitBits = 8;
constexpr int kMaxDigitBits = 16;

}  // namespace

void OverlapPairs::Clear() {
    _pairs.clear();
    _previous.clear();
    _current.clear();
}

void OverlapPairs::Sort() {
    if (_pairs.size() < kRadixFrom) {
        std::sort(_pairs.begin(), _pairs.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
        return;
    }
    // Ids fill only the low bits of each half of a key. Packed side by side,
    // the two ids of a pair sort in the key's order, and digits run across
    // the join instead of each id taking whole passes of its own.
    std::uint64_t highest = 0;
    for (const Pair& pair : _pairs) highest = std::max(highest, pair.key & 0xffffffffu);
    const int idBits = std::max(1, static_cast<int>(std::bit_width(highest)));
    const int digitBits =
        std::clamp(static_cast<int>(std::bit_width(_pairs.size())), kMinDigitBits, kMaxDigitBits);
    for (int done = 0; done < 2 * idBits; done += digitBits) {
        RadixPass(idBits, done, std::min(digitBits, 2 * idBits - done));
    }
}

void OverlapPairs::RadixPass(int idBits, int shift, int bits) {
    const std::size_t buckets = std::size_t{1} << bits;
    const std::uint64_t mask = buckets - 1;
    auto digit = [idBits, shift, mask](std::uint64_t key) {
        const std::uint64_t packed = ((key >> 32) << idBits) | (key & 0xffffffffu);
        return static_cast<std::size_t>((packed >> shift) & mask);
    };
    _counts.assign(buckets + 1, 0);
    for (const Pair& pair : _pairs) ++_counts[digit(pair.key) + 1];
    for (std::size_t b = 1; b <= buckets; ++b) _counts[b] += _counts[b - 1];
    _scratch.resize(_pairs.size());
    for (const Pair& pair : _pairs) _scratch[_counts[digit(pair.key)]++] = pair;
    _pairs.swap(_scratch);
}

}  // namespace engine
