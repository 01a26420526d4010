#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Random.h"

namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperEnd) {
    engine::Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    engine::Random::Seed(2);
    float low = 1.f, high = 0.f;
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
        if (glm::length(p) < 0.5f) ++inInnerHalf;
        EXPECT_NEAR(glm::length(engine::Random::OnUnitSphere()), 1.f, 1e-5f);
    }
    // A uniform ball puts 1/8 of its points within half the radius.
    EXPECT_NEAR(static_cast<double>(inInnerHalf) / kCount, 0.125, 0.01);
}

TEST(RandomTest, ASeedMakesTheSequenceAndFreshSeedsReproducible) {
    engine::Random::Seed(42);
    const float a = engine::Random::Value();
    const auto seedA = engine::Random::FreshSeed();
    engine::Random::Seed(42);
    EXPECT_EQ(engine::Random::Value(), a);
    EXPECT_EQ(engine::Random::FreshSeed(), seedA);
}

}  // namespace
