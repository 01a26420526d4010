/*
 * Judges the random helpers by the bounds their results keep over a thousand draws, not by exact
 * values, after seeding the engine's generator; the Bezier helper is compared with its end points
 * and with a middle point weighted by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Random.h"
#include "game/foundation/MathUtility.h"

namespace {

using Korvo_Project::MathUtility;

TEST(MathUtilityTest, IntegerRangeNeverReturnsItsUpperBound) {
    engine::Random::Seed(7);
    std::set<int> seen;
    // A set drops repeats, so equality with {0, 1, 2} shows both that 3 never came out and that
    // each lower value did.
    for (int i = 0; i < 1000; ++i) seen.insert(MathUtility::GetRandomRange(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(MathUtilityTest, BezierPassesThroughItsEndsAndWeighsTheMiddle) {
    const engine::Vector3 p0(0, 0, 0), p1(2, 8, 0), p2(4, 0, 4);
    EXPECT_EQ(MathUtility::GetQuadraticBezierPoint(p0, p1, p2, 0.f), p0);
    EXPECT_EQ(MathUtility::GetQuadraticBezierPoint(p0, p1, p2, 1.f), p2);
    const engine::Vector3 middle = MathUtility::GetQuadraticBezierPoint(p0, p1, p2, 0.5f);
    // At t = 0.5 the three weights make the middle (2, 4, 1).
    const engine::Vector3 expected = 0.25f * p0 + 0.5f * p1 + 0.25f * p2;
    EXPECT_FLOAT_EQ(middle.x, expected.x);
    EXPECT_FLOAT_EQ(middle.y, expected.y);
    EXPECT_FLOAT_EQ(middle.z, expected.z);
    // Not clamped: past the end the curve carries on.
    EXPECT_GT(MathUtility::GetQuadraticBezierPoint(p0, p1, p2, 1.1f).x, 4.f);
}

TEST(MathUtilityTest, PositionsAroundKeepTheHeightAndStayWithinTheRadius) {
    engine::Random::Seed(8);
    const engine::Vector3 pos(3, -20, 5);
    for (int i = 0; i < 1000; ++i) {
        const engine::Vector3 p = MathUtility::GetRandomPositionAround(pos, 15.f, 2.f);
        ASSERT_EQ(p.y, 15.f);
        // Only x and z count towards the distance, as the height is replaced by 15; 1e-5 allows
        // for float rounding.
        ASSERT_LE(glm::length(glm::vec2(p.x - pos.x, p.z - pos.z)), 2.f + 1e-5f);
    }
}

}  // namespace
