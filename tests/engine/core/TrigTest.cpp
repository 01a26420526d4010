/*
 * Measures the engine's float trigonometry against the double-precision library rounded to float.
 * Dense sweeps over the arguments record the worst distance in representable floats, which may be
 * at most one, and separate checks cover large arguments, signed zeros, infinities, NaN and values
 * outside the domain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/Trig.h"

namespace {

// Distance in representable floats; both values finite and of one sign.
std::int64_t UlpsApart(float a, float b) {
    std::int32_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Negative floats are stored as sign and magnitude, so their bits count the wrong way as
    // integers. Subtracting from the minimum turns magnitude m into -m, and negative zero lands on
    // 0 beside positive zero.
    if (ia < 0) ia = std::numeric_limits<std::int32_t>::min() - ia;
    if (ib < 0) ib = std::numeric_limits<std::int32_t>::min() - ib;
    // Widened to 64 bits before subtracting, because the difference of two 32-bit values can
    // overflow.
    return std::llabs(static_cast<std::int64_t>(ia) - ib);
}

// The double-precision library rounded to float is within half a unit of the truth.
float Reference(double value) {
    return static_cast<float>(value);
}

TEST(TrigTest, SineAndCosineStayWithinOneUnitOverManyTurns) {
    // Keeping only the worst distance needs a single assertion after the sweep instead of one per
    // sample.
    std::int64_t worst = 0;
    for (int i = -400000; i <= 400000; ++i) {
        const float x = static_cast<float>(i) * 0.00125f;  // beyond +-500 radians
        worst = std::max(worst, UlpsApart(engine::Trig::Sin(x), Reference(std::sin(static_cast<double>(x)))));
        worst = std::max(worst, UlpsApart(engine::Trig::Cos(x), Reference(std::cos(static_cast<double>(x)))));
    }
    EXPECT_LE(worst, 1);
    // Far from zero the argument is still reduced exactly enough.
    for (const float x : {1000.f, 12345.678f, 1e6f, 3e7f}) {
        EXPECT_NEAR(engine::Trig::Sin(x), std::sin(static_cast<double>(x)), 1e-6) << x;
        EXPECT_NEAR(engine::Trig::Cos(x), std::cos(static_cast<double>(x)), 1e-6) << x;
    }
    EXPECT_EQ(engine::Trig::Sin(0.f), 0.f);
    EXPECT_EQ(engine::Trig::Cos(0.f), 1.f);
    EXPECT_TRUE(std::isnan(engine::Trig::Sin(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(engine::Trig::Cos(std::numeric_limits<float>::quiet_NaN())));
}

TEST(TrigTest, ArcFunctionsStayWithinOneUnitAndKeepTheLibrarysQuadrantsAndZeros) {
    std::int64_t worst = 0;
    for (int i = -2000; i <= 2000; ++i) {
        const float v = static_cast<float>(i) / 2000.f;
        worst =
            std::max(worst, UlpsApart(engine::Trig::Asin(v), Reference(std::asin(static_cast<double>(v)))));
        for (int j = -200; j <= 200; j += 7) {
            const float y = v * 3.f, x = static_cast<float>(j) * 0.013f;
            const float ours = engine::Trig::Atan2(y, x);
            const float reference = Reference(std::atan2(static_cast<double>(y), static_cast<double>(x)));
            // UlpsApart expects both values to share a sign. Where the signs differ, the results
            // pass only if they are practically the same zero.
            if (std::signbit(ours) == std::signbit(reference))
                worst = std::max(worst, UlpsApart(ours, reference));
            else
                EXPECT_LT(std::abs(ours - reference), 1e-30f) << y << ", " << x;
        }
    }
    EXPECT_LE(worst, 1);

    const float inf = std::numeric_limits<float>::infinity();
    // Axes, signed zeros and infinities, where the quadrant hangs on the signs alone: (0, 0) gives
    // 0, but (0, -0) gives pi.
    const struct {
        float y, x;
    } cases[] = {{0.f, 0.f},  {-0.f, 0.f},  {0.f, -0.f}, {-0.f, -0.f}, {1.f, 0.f},  {-1.f, -0.f},
                 {0.f, -1.f}, {-0.f, -1.f}, {inf, 1.f},  {1.f, -inf},  {inf, -inf}, {-inf, inf}};
    for (const auto& c : cases) {
        const float expected = std::atan2(c.y, c.x);
        const float ours = engine::Trig::Atan2(c.y, c.x);
        EXPECT_NEAR(ours, expected, 1e-6f) << c.y << ", " << c.x;
        // The tolerance above cannot tell 0 from -0, so the sign is compared separately.
        EXPECT_EQ(std::signbit(ours), std::signbit(expected)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(engine::Trig::Atan2(std::numeric_limits<float>::quiet_NaN(), 1.f)));
    EXPECT_EQ(engine::Trig::Asin(1.f), Reference(std::asin(1.0)));
    EXPECT_EQ(engine::Trig::Asin(-1.f), -engine::Trig::Asin(1.f));
    // Just outside the domain of -1 to 1 the result must be NaN, not a clamped angle.
    EXPECT_TRUE(std::isnan(engine::Trig::Asin(1.0001f)));
}

}  // namespace
