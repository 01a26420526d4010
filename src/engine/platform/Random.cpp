/*
 * Draws come from one shared generator, created at first use from system entropy, so an extra draw
 * anywhere shifts the numbers that later callers get. Once Seed has run, a second stream supplies
 * seeds for separate generators without disturbing the first.
 */
#include "engine/platform/Random.h"

#include <random>

namespace engine {
namespace {

std::uint64_t EntropySeed() {
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    return (high << 32) ^ low;
}

RandomGenerator& Shared() {
    static RandomGenerator generator(EntropySeed());
    return generator;
}

bool g_seeded = false;
RandomGenerator g_seedStream;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Shared().Seed(seed);
    // The constant starts this stream from another state than Shared(), so fresh seeds do not
    // repeat the shared draws.
    g_seedStream.Seed(seed ^ 0x5EED5EED5EED5EEDull);
    g_seeded = true;
}

void Random::SeedFromEntropy() {
    Shared().Seed(EntropySeed());
    g_seeded = false;
}

bool Random::IsSeeded() {
    return g_seeded;
}

float Random::Value() {
    return Shared().Value();
}

float Random::Range(float minInclusive, float maxInclusive) {
    return Shared().Range(minInclusive, maxInclusive);
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Shared().Range(minInclusive, maxExclusive);
}

Vector3 Random::InsideUnitSphere() {
    return Shared().InsideUnitSphere();
}

Vector3 Random::OnUnitSphere() {
    return Shared().OnUnitSphere();
}

std::uint64_t Random::FreshSeed() {
    return g_seeded ? g_seedStream.NextBits() : EntropySeed();
}

}  // namespace engine
