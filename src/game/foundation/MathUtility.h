#pragma once

#include "engine/core/Math.h"

namespace Korvo_Project {

class MathUtility {
public:
    // Uniform in [minInclusive, maxInclusive], both ends included.
    static float GetRandomRange(float minInclusive, float maxInclusive);
    // Uniform in [minInclusive, maxInclusive - 1]: the upper bound is never returned.
    static int GetRandomRange(int minInclusive, int maxInclusive);
    // A point near pos at height posY: a random point of the unit ball,
    // flattened onto the floor and scaled by radius, so offsets gather toward pos.
    static engine::Vector3 GetRandomPositionAround(const engine::Vector3& pos, float posY, float radius);
    // Not clamped: t outside [0, 1] extrapolates the curve.
    static engine::Vector3 GetQuadraticBezierPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                                   const engine::Vector3& p2, float t);
    static engine::Vector3 RandomOnUnitSphere();
};

}  // namespace Korvo_Project
