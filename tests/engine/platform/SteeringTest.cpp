/*
 * Checks the functions that turn keys, sticks and raw controller axes into a steering vector with
 * x to the right and y up. They are pure functions of their arguments, so the tests need no
 * fixture and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/platform/Steering.h"

namespace {

using engine::Vector2;
namespace Steering = engine::Steering;

TEST(SteeringTest, KeysGiveAFullPushTowardTheSidesHeldAndOppositesCancel) {
    struct Case {
        bool left, right, down, up;
        Vector2 expected;
    };
    // One over the square root of two, so that a diagonal push has length one, like a straight
    // one.
    constexpr float d = 0.70710678f;
    const Case cases[] = {
        {false, false, false, false, {0, 0}}, {false, false, false, true, {0, 1}},
        {false, true, false, false, {1, 0}},  {false, false, true, false, {0, -1}},
        {true, false, false, false, {-1, 0}}, {false, true, false, true, {d, d}},
        {true, false, true, false, {-d, -d}}, {true, true, false, true, {0, 1}},
        {true, true, true, true, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vector2 got = Steering::FromKeys(c.left, c.right, c.down, c.up);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.left << c.right << c.down << c.up;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.left << c.right << c.down << c.up;
    }
}

TEST(SteeringTest, AStickKeepsItsDirectionWithNothingInItsDeadZoneAndLengthOneAtTheRim) {
    // The length here is about 0.18, inside the dead zone, and the result must be exactly zero,
    // not just small.
    EXPECT_EQ(Steering::FromStick({0.1f, -0.15f}), Vector2(0.f)) << "resting drift does nothing";
    const Vector2 full = Steering::FromStick({1.f, 1.f});  // a square gate's corner
    EXPECT_NEAR(glm::length(full), 1.f, 1e-5f);
    EXPECT_NEAR(full.x, full.y, 1e-6f);
    const Vector2 half = Steering::FromStick({0.f, -0.6f});
    EXPECT_NEAR(half.x, 0.f, 1e-6f);
    // Length is rescaled from the dead zone's edge, not cut off: with the rim at 1, an edge at 0.2
    // gives (0.6 - 0.2) / (1 - 0.2) = 0.5.
    EXPECT_NEAR(half.y, -0.5f, 1e-5f) << "halfway between the dead zone and the rim";
    const Vector2 left = Steering::FromStick({-1.f, 0.f});
    EXPECT_NEAR(left.x, -1.f, 1e-5f);
}

TEST(SteeringTest, ControllerAxesComeUprightAndHeldToTheRim) {
    struct Case {
        float x, yDown;
        Vector2 expected;
    };
    const Case cases[] = {
        {0.5f, 0.25f, {0.5f, -0.25f}},           // pulled toward the player is down the screen
        {0.f, -1.f, {0.f, 1.f}},                 // pushed away is up
        {-32768.f / 32767.f, 0.f, {-1.f, 0.f}},  // SDL's far left reads a little past -1
        {1.0000001f, -1.3f, {1.f, 1.f}},         // a pad that reads past its rim
    };
    for (const Case& c : cases) {
        // Each axis is clamped by itself, so a corner stays {1, 1}, longer than one; FromStick is
        // what brings such a corner back to length one.
        EXPECT_EQ(Steering::StickFromAxes(c.x, c.yDown), c.expected) << c.x << ", " << c.yDown;
    }
}

}  // namespace
