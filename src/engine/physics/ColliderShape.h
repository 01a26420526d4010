#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/WorldShape.h"

namespace engine {

// A collider's volume in its object's own space. The trigger world keeps a
// copy of it next to the placed shape, so placing a collider that moved reads
// nothing but this and the object's matrix.
struct ColliderShape {
    using Kind = WorldShape::Kind;

    Kind kind = Kind::Sphere;
    int axis = 1;  // capsule: along local x (0), y (1) or z (2)
    Vector3 center{0.f};
    float radius = 0.5f;  // sphere and capsule
    float height = 2.f;   // capsule, end to end, caps included
    Vector3 size{1.f};    // box, full edge lengths

    // The shape under an object-to-world matrix. Size follows the lengths of
    // the matrix axes (the object's lossy scale), turns follow their
    // directions: a sphere's radius grows with the largest axis, so it stays
    // round; a capsule's length follows its own axis and its radius the
    // larger of the two others; a box's edges follow their own axes.
    WorldShape Place(const Matrix4& localToWorld) const;
    // The same, written over a shape placed before.
    void PlaceInto(const Matrix4& localToWorld, WorldShape& placed) const;
};

}  // namespace engine
