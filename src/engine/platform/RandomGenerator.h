#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A seedable stream of random numbers that gives the same values from the
// same seed on every compiler, standard library and word size: the bits come
// from xoshiro256** and every mapping below is spelled out in fixed-width
// integers and single IEEE operations, never left to <random>'s
// distributions, whose results differ between library implementations.
// Each call takes its draws in the order written here; callers that need
// several numbers take one per statement, since the order in which a
// function's arguments are evaluated differs between compilers.
class RandomGenerator {
public:
    RandomGenerator() { Seed(0); }
    explicit RandomGenerator(std::uint64_t seed) { Seed(seed); }

    // splitmix64 spreads the seed over the four words of state.
    void Seed(std::uint64_t seed);
    // The next 64 raw bits.
    std::uint64_t NextBits();

    // The top 24 bits k of one draw, as k / (2^24 - 1) rounded once to
    // float: uniform in [0, 1], both ends included.
    float Value();
    // min + (max - min) * Value() in float, kept inside [min, max] (or
    // [max, min]) against rounding; one draw.
    float Range(float minInclusive, float maxInclusive);
    // min + floor(x * span / 2^32) for x the top 32 bits of a draw and span
    // = max - min, drawing again while x * span mod 2^32 falls below
    // 2^32 mod span (Lemire's method: unbiased for every span). Returns min
    // without drawing when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // x, y, z each Range(-1, 1), drawn in that order until the point lies
    // in the ball of radius 1.
    Vector3 InsideUnitSphere();
    // InsideUnitSphere() divided by its length, drawn again when too short to divide by.
    Vector3 OnUnitSphere();

    // Fisher-Yates from the back: for n from the size down to 2, swap item
    // Range(0, n) with item n - 1.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (int n = static_cast<int>(items.size()); n > 1; --n) {
            const int k = Range(0, n);
            std::swap(items[static_cast<std::size_t>(k)], items[static_cast<std::size_t>(n - 1)]);
        }
    }

private:
    std::uint64_t _state[4];
};

}  // namespace engine
