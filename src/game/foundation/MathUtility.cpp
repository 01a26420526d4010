/*
 * Stateless helpers that pass random draws on to the engine and add the arithmetic for floor
 * positions and curves.
 */
#include "game/foundation/MathUtility.h"

#include "engine/platform/Random.h"

namespace Korvo_Project {

float MathUtility::GetRandomRange(float minInclusive, float maxInclusive) {
    return engine::Random::Range(minInclusive, maxInclusive);
}

int MathUtility::GetRandomRange(int minInclusive, int maxInclusive) {
    return engine::Random::Range(minInclusive, maxInclusive);
}

engine::Vector3 MathUtility::GetRandomPositionAround(const engine::Vector3& pos, float posY, float radius) {
    const engine::Vector3 s = engine::Random::InsideUnitSphere();
    // The ball's y is dropped: with pos.x 10, radius 4 and s.x 0.5, the result's x is 12.
    return {pos.x + s.x * radius, posY, pos.z + s.z * radius};
}

engine::Vector3 MathUtility::GetQuadraticBezierPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                                     const engine::Vector3& p2, float t) {
    const float u = 1.f - t;
    // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return u * u * p0 + 2.f * u * t * p1 + t * t * p2;
}

engine::Vector3 MathUtility::RandomOnUnitSphere() { return engine::Random::OnUnitSphere(); }

}  // namespace Korvo_Project
