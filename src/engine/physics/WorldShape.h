#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// A collider placed in the world: scaled, turned and moved by its object's
// transform. The trigger world keeps one per collider and refreshes it only
// when the object moved or the collider's shape changed.
struct WorldShape {
    enum class Kind : std::uint8_t { Sphere, Capsule, Box };

    Kind kind = Kind::Sphere;
    Vector3 center{0.f};
    // Sphere and capsule.
    float radius = 0.f;
    // Capsule: from the centre to one end of the inner segment.
    Vector3 halfSegment{0.f};
    // Box: unit axes and half the size along each.
    Vector3 axes[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    Vector3 halfExtents{0.f};
    // World-aligned bounds, for the grid and a quick reject.
    Vector3 boundsMin{0.f};
    Vector3 boundsMax{0.f};

    static WorldShape Sphere(const Vector3& center, float radius);
    static WorldShape Capsule(const Vector3& center, const Vector3& halfSegment, float radius);
    static WorldShape Box(const Vector3& center, const Vector3 (&axes)[3], const Vector3& halfExtents);
    // The same, made over this shape where it lies: a step re-places
    // thousands of shapes and need not build and copy each. Fields that the
    // new kind does not use keep whatever they held.
    void SetSphere(const Vector3& center, float radius);
    void SetCapsule(const Vector3& center, const Vector3& halfSegment, float radius);
    void SetBox(const Vector3& center, const Vector3 (&axes)[3], const Vector3& halfExtents);

    bool BoundsOverlap(const WorldShape& other) const {
        return boundsMin.x <= other.boundsMax.x && other.boundsMin.x <= boundsMax.x &&
               boundsMin.y <= other.boundsMax.y && other.boundsMin.y <= boundsMax.y &&
               boundsMin.z <= other.boundsMax.z && other.boundsMin.z <= boundsMax.z;
    }
    // Exact test; shapes that only touch overlap.
    bool Overlaps(const WorldShape& other) const;
};

}  // namespace engine
