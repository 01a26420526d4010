/*
 * Turns two marker transforms into a rectangle on the x/z plane, draws random points from it at
 * height 0 and clamps positions to it. Points from GetRandomSpawnPoint are checked against a list
 * that Init and Release empty, while GetRandomSpawnPoint_2 goes straight to the draw. Both markers
 * must be bound before a point is drawn or clamped, because they are dereferenced directly.
 */
#include "game/arena/Field.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>

#include "engine/assets/TypeRegistry.h"
#include "game/foundation/MathUtility.h"

namespace Korvo_Project {

void Field::DescribeFields(engine::Fields<Field>& fields) {
    fields.Require("_leftTopPoint", &Field::_leftTopPoint)
        .Require("_rightBottomPoint", &Field::_rightBottomPoint);
}

void Field::Init() { _alreadySpawnPoints.clear(); }

void Field::Release() {
    _alreadySpawnPoints.clear();
    _alreadySpawnPoints.shrink_to_fit();
}

engine::Vector3 Field::DrawCandidate() const {
    // Markers are read afresh each time: a moved marker counts at once.
    const engine::Vector3 a = _leftTopPoint->Position();
    const engine::Vector3 b = _rightBottomPoint->Position();
    const float x = MathUtility::GetRandomRange(a.x, b.x);
    const float z = MathUtility::GetRandomRange(a.z, b.z);
    return {x, 0.f, z};
}

engine::Vector3 Field::ClampInside(engine::Vector3 position) const {
    // The spawn corners stand a little inside the walls.
    const engine::Vector2 low = MinCorner() - engine::Vector2(WALL_CLEARANCE);
    const engine::Vector2 high = MaxCorner() + engine::Vector2(WALL_CLEARANCE);
    // The corners' y holds world z. With markers at x -10 and 10, x is held to -11..11; height is
    // left alone.
    position.x = std::clamp(position.x, low.x, high.x);
    position.z = std::clamp(position.z, low.y, high.y);
    return position;
}

engine::Vector2 Field::MinCorner() const {
    const engine::Vector3 a = _leftTopPoint->Position();
    const engine::Vector3 b = _rightBottomPoint->Position();
    return {std::min(a.x, b.x), std::min(a.z, b.z)};
}

engine::Vector2 Field::MaxCorner() const {
    const engine::Vector3 a = _leftTopPoint->Position();
    const engine::Vector3 b = _rightBottomPoint->Position();
    return {std::max(a.x, b.x), std::max(a.z, b.z)};
}

bool Field::IsTooClose(const engine::Vector3& candidate) const {
    for (const engine::Vector3& point : _alreadySpawnPoints) {
        // The limit is a squared distance: points 1 unit apart give 1 and clash, points 2 apart
        // give 4 and pass.
        if (glm::distance2(point, candidate) < TOO_CLOSE_SQUARED) return true;
    }
    return false;
}

engine::Vector3 Field::GetRandomSpawnPoint() {
    engine::Vector3 candidate = DrawCandidate();
    // The draw above counts as the first, so at most four more follow. The fifth is taken
    // unchecked, so a crowded floor still yields a point.
    for (int drawn = 1; drawn < MAX_CANDIDATES && IsTooClose(candidate); ++drawn) candidate = DrawCandidate();
    _alreadySpawnPoints.push_back(candidate);
    return candidate;
}

engine::Vector3 Field::GetRandomSpawnPoint_2() { return DrawCandidate(); }

}  // namespace Korvo_Project
