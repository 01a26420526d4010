#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

namespace engine {
namespace {

Vector3 PlacedCenter(const Matrix4& localToWorld, const Vector3& center) {
    return Vector3(localToWorld * Vector4(center, 1.f));
}

// How much the matrix stretches each local axis: glm::length's sums, the
// three side by side, and one square root for all (IEEE roots are exact
// to the last bit whichever instruction takes them).
Vector3 AxisScales(const Matrix4& localToWorld) {
    using Lanes = float __attribute__((vector_size(16)));
    const Lanes x = {localToWorld[0].x, localToWorld[1].x, localToWorld[2].x, 0.f};
    const Lanes y = {localToWorld[0].y, localToWorld[1].y, localToWorld[2].y, 0.f};
    const Lanes z = {localToWorld[0].z, localToWorld[1].z, localToWorld[2].z, 0.f};
    const Lanes squares = x * x + y * y + z * z;
#ifdef __SSE__
    const Lanes lengths = _mm_sqrt_ps(squares);
#else
    const Lanes lengths = {std::sqrt(squares[0]), std::sqrt(squares[1]), std::sqrt(squares[2]), 0.f};
#endif
    return {lengths[0], lengths[1], lengths[2]};
}

Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : fallback;
}

void PlaceSphere(const ColliderShape& shape, const Matrix4& localToWorld, WorldShape& placed) {
    const Vector3 scales = AxisScales(localToWorld);
    const float scale = std::max(scales.x, std::max(scales.y, scales.z));
    placed.SetSphere(PlacedCenter(localToWorld, shape.center), std::abs(shape.radius) * scale);
}

void PlaceCapsule(const ColliderShape& shape, const Matrix4& localToWorld, WorldShape& placed) {
    const int axis = shape.axis;
    const int across1 = (axis + 1) % 3;
    const int across2 = (axis + 2) % 3;
    // An array, not a vector: indexing a vector by a run-time axis is a switch.
    const Vector3 scaleVector = AxisScales(localToWorld);
    const float scales[3] = {scaleVector.x, scaleVector.y, scaleVector.z};
    const float radius = std::abs(shape.radius) * std::max(scales[across1], scales[across2]);
    const float halfLength = std::abs(shape.height) * scales[axis] * 0.5f;
    const float halfSegment = std::max(0.f, halfLength - radius);
    const Vector3 column(localToWorld[axis]);
    const Vector3 along = scales[axis] > 0.f ? column / scales[axis] : Vector3(0.f);
    placed.SetCapsule(PlacedCenter(localToWorld, shape.center), along * halfSegment, radius);
}

void PlaceBox(const ColliderShape& shape, const Matrix4& localToWorld, WorldShape& placed) {
    const Vector3 scales = AxisScales(localToWorld);
    // A parent scaled unevenly and turned can skew the matrix; the separating
    // axis test needs square corners, so the axes are made perpendicular.
    const Vector3 x = UnitOr(Vector3(localToWorld[0]), Vector3(1, 0, 0));
    const Vector3 y =
        UnitOr(Vector3(localToWorld[1]) - x * glm::dot(Vector3(localToWorld[1]), x), Vector3(0, 1, 0));
    const Vector3 axes[3] = {x, y, glm::cross(x, y)};
    placed.SetBox(PlacedCenter(localToWorld, shape.center), axes, glm::abs(shape.size) * scales * 0.5f);
}

}  // namespace

WorldShape ColliderShape::Place(const Matrix4& localToWorld) const {
    WorldShape placed;
    PlaceInto(localToWorld, placed);
    return placed;
}

void ColliderShape::PlaceInto(const Matrix4& localToWorld, WorldShape& placed) const {
    switch (kind) {
        case Kind::Sphere:
            PlaceSphere(*this, localToWorld, placed);
            return;
        case Kind::Capsule:
            PlaceCapsule(*this, localToWorld, placed);
            return;
        case Kind::Box:
            PlaceBox(*this, localToWorld, placed);
            return;
    }
}

}  // namespace engine
