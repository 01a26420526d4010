#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The collider pairs that overlap in one step, compared with those of the
// step before to find the pairs that started overlapping. Both steps are kept
// as lists sorted by pair key and compared in one merge, so a dense crowd's
// hundreds of thousands of pairs stream through memory instead of being
// looked up at random in a table far larger than the cache. The pairs come
// out in key order, the order the trigger world reports them in.
class OverlapPairs {
public:
    struct Pair {
        std::uint64_t key;    // Key(first id, second id)
        std::uint32_t first;  // the world's index of the collider with the lower id
        std::uint32_t second;
    };

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
    }

    // One overlapping pair of this step, in any order; repeats are dropped.
    void Add(const Pair& pair) { _pairs.push_back(pair); }
    // Sorts this step's pairs and calls fn(pair, overlappedBefore) for each
    // in key order; this step then becomes the one before.
    template <class Fn>
    void EndStep(Fn&& fn);
    void Clear();
    std::size_t PreviousCount() const { return _previous.size(); }

private:
    void Sort();
    // One stable counting pass over `bits` bits of the ids packed side by
    // side, from `shift` up; the second id fills the lowest `idBits` bits.
    void RadixPass(int idBits, int shift, int bits);

    std::vector<Pair> _pairs;
    std::vector<Pair> _scratch;
    std::vector<std::uint32_t> _counts;
    std::vector<std::uint64_t> _previous;  // keys, sorted
    std::vector<std::uint64_t> _current;
};

template <class Fn>
void OverlapPairs::EndStep(Fn&& fn) {
    Sort();
    _current.clear();
    std::size_t before = 0;
    for (std::size_t i = 0; i < _pairs.size(); ++i) {
        const Pair& pair = _pairs[i];
        if (i > 0 && _pairs[i - 1].key == pair.key) continue;
        _current.push_back(pair.key);
        while (before < _previous.size() && _previous[before] < pair.key) ++before;
        fn(pair, before < _previous.size() && _previous[before] == pair.key);
    }
    _previous.swap(_current);
    _pairs.clear();
}

}  // namespace engine
