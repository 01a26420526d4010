/*
 * Checks the engine's random numbers in two forms: the static functions of engine::Random and
 * separate RandomGenerator objects. Each test seeds first, so its draws, and with them the outcome
 * of the statistical checks, repeat from run to run. The static functions share one state, so a
 * test that skipped its Seed would depend on which tests ran before it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/platform/RandomGenerator.h"

namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperEnd) {
    engine::Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range has no value below its upper end, so the lower end comes back.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    engine::Random::Seed(2);
    float low = 1.f, high = 0.f;
    // The last 0.0001 at either end is 1/5000 of the range, so 200000 draws should land there
    // about 40 times.
    for (int i = 0; i < 200000; ++i) {
        const float v = engine::Random::Range(0.5f, 1.0f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.5001f);
    EXPECT_GT(high, 0.9999f);
}

TEST(RandomTest, BallPointsAreUniformInsideAndSpherePointsOnTheSurface) {
    engine::Random::Seed(3);
    int inInnerHalf = 0;
    constexpr int kCount = 40000;
    for (int i = 0; i < kCount; ++i) {
        const engine::Vector3 p = engine::Random::InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.f + 1e-6f);
        // Volume goes with the cube of the radius, and 0.5 cubed is 0.125; drawing the radius
        // itself uniformly would give 0.5 instead.
        if (glm::length(p) < 0.5f) ++inInnerHalf;
        EXPECT_NEAR(glm::length(engine::Random::OnUnitSphere()), 1.f, 1e-5f);
    }
    // A uniform ball puts 1/8 of its points within half the radius.
    EXPECT_NEAR(static_cast<double>(inInnerHalf) / kCount, 0.125, 0.01);
}

TEST(RandomTest, ASeedMakesTheSequenceAndFreshSeedsReproducible) {
    engine::Random::Seed(42);
    const float a = engine::Random::Value();
    // Drawn after one Value call in both runs, so the two fresh seeds come from the same place in
    // the sequence.
    const auto seedA = engine::Random::FreshSeed();
    engine::Random::Seed(42);
    EXPECT_EQ(engine::Random::Value(), a);
    EXPECT_EQ(engine::Random::FreshSeed(), seedA);
}

// The mappings are part of what a seed means: a replay on another compiler,
// library or word size must draw exactly these.
TEST(RandomTest, ASeedGivesTheSameNumbersOnEveryPlatform) {
    engine::RandomGenerator generator(2024);
    // All checks draw from one generator in turn: adding, dropping or moving a call changes every
    // expected value after it.
    EXPECT_EQ(generator.NextBits(), 1029197146548041518ull);
    EXPECT_EQ(generator.Value(), 0.782103777f);
    EXPECT_EQ(generator.Range(-5, 1000), 67);
    EXPECT_EQ(generator.Range(2.f, 3.f), 2.15971589f);
    EXPECT_EQ(generator.InsideUnitSphere(), engine::Vector3(0.547300816f, -0.510255814f, -0.211328447f));
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    generator.Shuffle(items);
    EXPECT_EQ(items, (std::vector<int>{1, 5, 7, 4, 6, 0, 3, 2}));
}

TEST(RandomTest, ShufflesDealEveryOrderAlikeAndLeaveShortListsAlone) {
    engine::RandomGenerator generator(9);
    std::map<std::vector<int>, int> orders;
    constexpr int kCount = 60000;
    for (int i = 0; i < kCount; ++i) {
        std::vector<int> items{0, 1, 2};
        generator.Shuffle(items);
        ++orders[items];
    }
    // Three items have 3! = 6 orders, each due 10000 times, give or take 1000. A shuffle that
    // swaps every place with any of the three would give 4/27 or 5/27 of the deals, about 8889 or
    // 11111, and fail.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, kCount / 6, kCount / 60);

    std::vector<int> one{4}, none;
    generator.Shuffle(one);
    generator.Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{4});
}

}  // namespace
