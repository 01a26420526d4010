/*
 * Compares engine::BlendSamples with a plain scalar reference and demands identical bits, not
 * merely close values. ScalarBlend sets the expected result, SameBits compares raw memory, and
 * Describe prints a mismatch. One test walks a table of awkward inputs such as signed zeros and
 * opposite quaternions; the other sweeps fractions over pairs of nearby rotations. A change to the
 * order of operations on either side can alter the last bit and fail both tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The blend written out one component at a time, with glm's own dot product:
// the pose every build must reproduce to the bit.
Quaternion ScalarBlend(const Quaternion& a, const Quaternion& b, float fraction) {
    // No sign is flipped when a and b lie in opposite hemispheres, so the blend passes straight
    // between them and can shrink to zero, as it does for turn and -turn at 0.5.
    const Quaternion mixed(a.w + (b.w - a.w) * fraction, a.x + (b.x - a.x) * fraction,
                           a.y + (b.y - a.y) * fraction, a.z + (b.z - a.z) * fraction);
    const float d = glm::dot(mixed, mixed);
    // Two Newton steps towards 1/sqrt(d), starting from a guess of 1, so the result is close to
    // unit length only while d is near 1. For the half turn case d is 0.5: the first step gives
    // 1.25, the second about 1.387, against a true 1.414. With d at 0 the factor becomes 2.25 and
    // the result stays zero, since nothing is divided.
    float inverse = 1.5f - 0.5f * d;
    inverse *= 1.5f - 0.5f * d * inverse * inverse;
    return mixed * inverse;
}

// Comparing memory tells -0 from 0, which == on floats would treat as equal.
bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// std::to_string prints six decimals, so two poses that differ only in their last bits can read
// the same in a failure message.
std::string Describe(const Quaternion& q) {
    return "(w " + std::to_string(q.w) + ", x " + std::to_string(q.x) + ", y " + std::to_string(q.y) + ", z " +
           std::to_string(q.z) + ")";
}

struct BlendCase {
    const char* name;
    Quaternion a;
    Quaternion b;
    float fraction;
};

TEST(BlendSamplesTest, MatchesTheScalarBlendToTheBit) {
    const Quaternion turn = engine::Rotation::Euler(Vector3(12.f, -7.f, 3.f));
    const Quaternion nearTurn = engine::Rotation::Euler(Vector3(19.f, -1.f, 9.f));
    // w, x, y, z
    const std::vector<BlendCase> cases = {
        {"identity to itself", Quaternion(1.f, 0.f, 0.f, 0.f), Quaternion(1.f, 0.f, 0.f, 0.f), 0.5f},
        {"fraction 0 keeps the first", turn, nearTurn, 0.f},
        {"fraction 1 reaches the second", turn, nearTurn, 1.f},
        {"a fraction between", turn, nearTurn, 0.37f},
        {"negative zeros stay negative", Quaternion(1.f, -0.f, -0.f, -0.f), Quaternion(1.f, -0.f, -0.f, -0.f), 0.5f},
        {"negative zero against positive", Quaternion(-0.f, 1.f, -0.f, 0.f), Quaternion(0.f, 1.f, 0.f, -0.f), 0.25f},
        {"opposite hemispheres", turn, -nearTurn, 0.3f},
        {"opposite signs cancelling", turn, -turn, 0.5f},
        {"a half turn apart", Quaternion(1.f, 0.f, 0.f, 0.f), Quaternion(0.f, 0.f, 1.f, 0.f), 0.5f},
        {"rows 20 degrees apart", engine::Rotation::Euler(Vector3(0.f, 0.f, -10.f)),
         engine::Rotation::Euler(Vector3(0.f, 0.f, 10.f)), 0.5f},
        {"a fraction just under 1", turn, nearTurn, 0.99999994f},
        {"tiny components", Quaternion(1.f, 1e-40f, -1e-38f, 3e-39f), Quaternion(1.f, -1e-40f, 1e-38f, 0.f), 0.5f},
    };
    for (const BlendCase& c : cases) {
        const Quaternion expected = ScalarBlend(c.a, c.b, c.fraction);
        const Quaternion blended = engine::BlendSamples(c.a, c.b, c.fraction);
        EXPECT_TRUE(SameBits(blended, expected))
            << c.name << ": " << Describe(blended) << ", expected " << Describe(expected);
    }
}

TEST(BlendSamplesTest, EveryFractionOfABakedStepMatchesTheScalarBlend) {
    // Neighbouring rows as baking leaves them: close, same hemisphere, each
    // component of its own sign and size.
    for (int step = 0; step < 36; ++step) {
        const float angle = static_cast<float>(step) * 10.f;
        const Quaternion a = engine::Rotation::Euler(Vector3(angle, angle * 0.5f, -angle * 0.25f));
        const Quaternion b = engine::Rotation::Euler(Vector3(angle + 9.f, angle * 0.5f - 7.f, -angle * 0.25f + 11.f));
        for (int f = 0; f <= 64; ++f) {
            // Dividing by 64 is exact in float, and the loop includes both ends, 0 and 1.
            const float fraction = static_cast<float>(f) / 64.f;
            // The first mismatch ends this test, whereas the table above uses EXPECT and goes
            // through its remaining cases.
            ASSERT_TRUE(SameBits(engine::BlendSamples(a, b, fraction), ScalarBlend(a, b, fraction)))
                << "angle " << angle << ", fraction " << fraction;
        }
    }
}

}  // namespace
