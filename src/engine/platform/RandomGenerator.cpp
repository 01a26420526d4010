/*
 * Advances four 64-bit words of state and derives floats, integers and vectors from the bits.
 * Value and the float Range take one draw, the integer Range none, one or several, and the sphere
 * methods at least three. Changing how many draws a method takes changes what follows it for a
 * given seed.
 */
#include "engine/platform/RandomGenerator.h"

#include <cmath>

namespace engine {
namespace {

// k must lie in 1 to 63, since a shift by 64 is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    for (std::uint64_t& word : _state) {
        // The mixing below is one-to-one and its four inputs differ, so at most one word can be
        // zero. An all-zero state would yield zeros for ever.
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

std::uint64_t RandomGenerator::NextBits() {
    const std::uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

float RandomGenerator::Value() {
    // The quotient is exact to double precision, so rounding it to float is
    // the one rounding step, and the largest draw gives 1 exactly.
    const std::uint64_t k = NextBits() >> 40;
    return static_cast<float>(static_cast<double>(k) / 16777215.0);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    const float value = minInclusive + (maxInclusive - minInclusive) * Value();
    const float low = std::fmin(minInclusive, maxInclusive);
    const float high = std::fmax(minInclusive, maxInclusive);
    return value < low ? low : (value > high ? high : value);
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the difference can exceed an int: the full int range gives 2^32 - 1.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t product = (NextBits() >> 32) * span;
    // The threshold is below span, so a low half of at least span needs no division. For span 6
    // the threshold is 4, and low halves 0 to 3 are redrawn.
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint64_t threshold = (0x100000000ull - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) product = (NextBits() >> 32) * span;
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

Vector3 RandomGenerator::InsideUnitSphere() {
    while (true) {
        const float x = Range(-1.f, 1.f);
        const float y = Range(-1.f, 1.f);
        const float z = Range(-1.f, 1.f);
        // The ball fills about 52% of the cube, so a point takes about two tries on average.
        if (x * x + y * y + z * z <= 1.f) return {x, y, z};
    }
}

Vector3 RandomGenerator::OnUnitSphere() {
    while (true) {
        const Vector3 p = InsideUnitSphere();
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        if (lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
    }
}

}  // namespace engine
