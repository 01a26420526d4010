#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

#include "engine/core/Lanes.h"

namespace engine {
namespace {

// A step places thousands of shapes, so the placers below work on whole
// columns of the matrix at once, four lanes wide (the fourth lane is
// ignored). Each lane does the sums of the plain glm expression it stands
// for, in the same order, so that a placed shape is the same to the last bit
// however it was reached: the trigger world's enters depend on those bits.

Lanes Column(const Matrix4& m, int index) {
    Lanes lanes;
    std::memcpy(&lanes, &m[index], sizeof lanes);
    return lanes;
}

Lanes Splat(float value) {
    return Lanes{value, value, value, value};
}

Lanes LanesOf(const Vector3& v) {
    return Lanes{v.x, v.y, v.z, 0.f};
}

Lanes Abs(Lanes v) {
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(v) & 0x7fffffffu);
}

Vector3 ToVector(Lanes v) {
    return {v[0], v[1], v[2]};
}

// glm::dot's sums.
float Dot(Lanes a, Lanes b) {
    const Lanes products = a * b;
    return products[0] + products[1] + products[2];
}

// glm::cross's products and differences, lane by lane.
Lanes Cross(Lanes a, Lanes b) {
    const Lanes aYzx = __builtin_shufflevector(a, a, 1, 2, 0, 3);
    const Lanes aZxy = __builtin_shufflevector(a, a, 2, 0, 1, 3);
    const Lanes bYzx = __builtin_shufflevector(b, b, 1, 2, 0, 3);
    const Lanes bZxy = __builtin_shufflevector(b, b, 2, 0, 1, 3);
    return aYzx * bZxy - bYzx * aZxy;
}

// The matrix times (center, 1), in glm's order for a 4x4 product.
Lanes PlacedCenter(const Matrix4& m, const Vector3& center) {
    return (Column(m, 0) * center.x + Column(m, 1) * center.y) + (Column(m, 2) * center.z + Column(m, 3));
}

// How much the matrix stretches each local axis: glm::length's sums, the
// three side by side, and one square root for all (IEEE roots are exact
// to the last bit whichever instruction takes them).
Vector3 AxisScales(const Matrix4& localToWorld) {
    // The three columns turned into rows of x, y and z by shuffles, rather
    // than gathered float by float.
    const Lanes c0 = Column(localToWorld, 0);
    const Lanes c1 = Column(localToWorld, 1);
    const Lanes c2 = Column(localToWorld, 2);
    const Lanes low = __builtin_shufflevector(c0, c1, 0, 4, 1, 5);   // x0 x1 y0 y1
    const Lanes high = __builtin_shufflevector(c0, c1, 2, 6, 3, 7);  // z0 z1 . .
    const Lanes x = __builtin_shufflevector(low, c2, 0, 1, 4, 7);
    const Lanes y = __builtin_shufflevector(low, c2, 2, 3, 5, 7);
    const Lanes z = __builtin_shufflevector(high, c2, 0, 1, 6, 7);
    const Lanes squares = x * x + y * y + z * z;
#ifdef __SSE__
    const Lanes lengths = _mm_sqrt_ps(squares);
#else
    const Lanes lengths = {std::sqrt(squares[0]), std::sqrt(squares[1]), std::sqrt(squares[2]), 0.f};
#endif
    return {lengths[0], lengths[1], lengths[2]};
}

// v / length, or the fallback for a vanishing axis; `length` is glm::length(v).
Lanes UnitOr(Lanes v, float length, Lanes fallback) {
    return length > 1e-12f ? v / Splat(length) : fallback;
}

void SetBounds(WorldShape& placed, Lanes center, Lanes reach) {
    placed.boundsMin = ToVector(center - reach);
    placed.boundsMax = ToVector(center + reach);
}

void PlaceSphere(const ColliderShape& shape, const Matrix4& localToWorld, WorldShape& placed) {
    const Vector3 scales = AxisScales(localToWorld);
    const float radius = std::abs(shape.radius) * std::max(scales.x, std::max(scales.y, scales.z));
    const Lanes center = PlacedCenter(localToWorld, shape.center);
    placed.kind = WorldShape::Kind::Sphere;
    placed.center = ToVector(center);
    placed.radius = radius;
    SetBounds(placed, center, Splat(radius));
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
    const Lanes along = scales[kAxis] > 0.f ? Column(localToWorld, kAxis) / Splat(scales[kAxis]) : Splat(0.f);
    const Lanes segment = along * halfSegment;
    const Lanes center = PlacedCenter(localToWorld, shape.center);
    placed.kind = WorldShape::Kind::Capsule;
    placed.center = ToVector(center);
    placed.halfSegment = ToVector(segment);
    placed.radius = radius;
    SetBounds(placed, center, Abs(segment) + Splat(radius));
}

void PlaceBox(const ColliderShape& shape, const Matrix4& localToWorld, WorldShape& placed) {
    const Vector3 scales = AxisScales(localToWorld);
    // A parent scaled unevenly and turned can skew the matrix; the separating
    // axis test needs square corners, so the axes are made perpendicular.
    // The x axis's length is its scale, already at hand.
    const Lanes x = UnitOr(Column(localToWorld, 0), scales.x, Lanes{1.f, 0.f, 0.f, 0.f});
    const Lanes column1 = Column(localToWorld, 1);
    const Lanes square = column1 - x * Dot(column1, x);
    const Lanes y = UnitOr(square, std::sqrt(Dot(square, square)), Lanes{0.f, 1.f, 0.f, 0.f});
    const Lanes z = Cross(x, y);
    const Lanes half = Abs(LanesOf(shape.size)) * LanesOf(scales) * 0.5f;
    const Lanes center = PlacedCenter(localToWorld, shape.center);
    placed.kind = WorldShape::Kind::Box;
    placed.center = ToVector(center);
    placed.axes[0] = ToVector(x);
    placed.axes[1] = ToVector(y);
    placed.axes[2] = ToVector(z);
    placed.halfExtents = ToVector(half);
    SetBounds(placed, center, Abs(x) * half[0] + Abs(y) * half[1] + Abs(z) * half[2]);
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
