#include "engine/platform/Random.h"

#include <cmath>

namespace engine {
namespace {

// xoshiro256** : small, fast and well distributed.
struct Xoshiro256 {
    std::uint64_t s[4];

    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
    void Seed(std::uint64_t seed) {
        for (auto& word : s) {  // splitmix64 spreads one word over the state
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
};

Xoshiro256& Shared() {
    static Xoshiro256 generator = [] {
        Xoshiro256 g;
        std::random_device device;
        g.Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
        return g;
    }();
    return generator;
}

bool g_seeded = false;
Xoshiro256 g_seedStream;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Shared().Seed(seed);
    g_seedStream.Seed(seed ^ 0x5EED5EED5EED5EEDull);
    g_seeded = true;
}

void Random::SeedFromEntropy() {
    std::random_device device;
    Shared().Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
    g_seeded = false;
}

bool Random::IsSeeded() { return g_seeded; }

std::uint64_t Random::NextBits() { return Shared().Next(); }

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach 1.0 exactly.
    return static_cast<float>(NextBits() >> 40) * (1.0f / 16777215.0f);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float value = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding must not step outside the range.
    const float low = std::fmin(minInclusive, maxInclusive);
    const float high = std::fmax(minInclusive, maxInclusive);
    return value < low ? low : (value > high ? high : value);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased for every span.
    std::uint64_t x = NextBits() >> 32;
    std::uint64_t m = x * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            x = NextBits() >> 32;
            m = x * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

Vector3 Random::InsideUnitSphere() {
    while (true) {
        const Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    while (true) {
        const Vector3 p = InsideUnitSphere();
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
    }
}

std::uint64_t Random::FreshSeed() {
    if (g_seeded) return g_seedStream.Next();
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace engine
