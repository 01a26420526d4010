#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

namespace engine {
namespace {

// Every placer below does the sums of the plain glm expressions it stands
// for, in the same order, so that a placed shape is the same to the last bit
// however it was reached: the trigger world's enters depend on those bits.

using Lanes = float __attribute__((vector_size(16)));

Vector3 PlacedCenter(const Matrix4& localToWorld, const Vector3& center) {
    return Vector3(localToWorld * Vector4(center, 1.f));
}

// How much the matrix stretches each local axis: glm::length's sums, the
// three side by side, and one square root for all (IEEE roots are exact
// to the last bit whichever instruction takes them).
Vector3 AxisScales(const Matrix4& localToWorld) {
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

// v / length, or the fallback for a vanishing axis; `length` is glm::length(v).
Vector3 UnitOr(const Vector3& v, float length, const Vector3& fallback) {
    return length > 1e-12f ? v / length : fallback;
}

void PlaceSphere(const ColliderShape& shape, const Matrix4& localToWorld, WorldShape& placed) {
    const Vector3 scales = AxisScales(localToWorld);
    const float scale = std::max(scales.x, std::max(scales.y, scales.z));
    placed.SetSphere(PlacedCenter(localToWorld, shape.center), std::abs(shape.radius) * scale);
}

// The axis fixed at compile time, so no scale or column is picked at run time.
template <int kAxis>
void PlaceCapsule(const ColliderShape& shape, const Matrix4& localToWorld, WorldShape& placed) {
    constexpr int kAcross1 = (kAxis + 1) % 3;
    constexpr int kAcross2 = (kAxis + 2) % 3;
    const Vector3 scales = AxisScales(localToWorld);
    const float radius = std::abs(shape.radius) * std::max(scales[kAcross1], scales[kAcross2]);
    const float halfLength = std::abs(shape.height) * scales[kAxis] * 0.5f;
    const float halfSegment = std::max(0.f, halfLength - radius);
    const Vector3 column(localToWorld[kAxis]);
    const Vector3 along = scales[kAxis] > 0.f ? column / scales[kAxis] : Vector3(0.f);
    placed.SetCapsule(PlacedCenter(localToWorld, shape.center), along * halfSegment, radius);
}

void PlaceBox(const ColliderShape& shape, const Matrix4& localToWorld, WorldShape& placed) {
    const Vector3 scales = AxisScales(localToWorld);
    // A parent scaled unevenly and turned can skew the matrix; the separating
    // axis test needs square corners, so the axes are made perpendicular.
    // The x axis's length is its scale, already at hand.
    const Vector3 x = UnitOr(Vector3(localToWorld[0]), scales.x, Vector3(1, 0, 0));
    const Vector3 square = Vector3(localToWorld[1]) - x * glm::dot(Vector3(localToWorld[1]), x);
    const Vector3 y = UnitOr(square, glm::length(square), Vector3(0, 1, 0));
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
            if (axis == 0) {
                PlaceCapsule<0>(*this, localToWorld, placed);
            } else if (axis == 2) {
                PlaceCapsule<2>(*this, localToWorld, placed);
            } else {
                PlaceCapsule<1>(*this, localToWorld, placed);
            }
            return;
        case Kind::Box:
            PlaceBox(*this, localToWorld, placed);
            return;
    }
}

}  // namespace engine
