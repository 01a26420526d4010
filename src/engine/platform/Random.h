#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/platform/RandomGenerator.h"

namespace engine {

// The one shared random source of the process, a RandomGenerator (see there
// for how bits become numbers). Unseeded it starts from an unpredictable
// seed; Seed() (tests, --seed) makes a whole run reproducible, the same on
// every platform.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedFromEntropy();
    static bool IsSeeded();

    // Uniform in [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [min, max - 1]; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform inside the ball of radius 1.
    static Vector3 InsideUnitSphere();
    // Uniform on the sphere of radius 1.
    static Vector3 OnUnitSphere();
    // Uniform in [0, 1], both ends included.
    static float Value();

    // A seed for a separate generator (the name shuffle has its own).
    // Unpredictable, unless the run is seeded: then it comes from the seed.
    static std::uint64_t FreshSeed();
    static RandomGenerator FreshGenerator() { return RandomGenerator(FreshSeed()); }
};

}  // namespace engine
