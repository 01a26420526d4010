#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float LengthSquared(const Vector3& v) {
    return glm::dot(v, v);
}

float PointSegmentDistanceSquared(const Vector3& point, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float lengthSquared = LengthSquared(ab);
    // A segment of zero length would divide by zero; with t at 0 the distance is measured to its
    // one point.
    float t = lengthSquared > 0.f ? glm::dot(point - a, ab) / lengthSquared : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    return LengthSquared(point - (a + ab * t));
}

// Closest points of two segments, parallel and degenerate ones included.
float SegmentSegmentDistanceSquared(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                                    const Vector3& q2) {
    constexpr float kTiny = 1e-12f;
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = LengthSquared(d1);
    const float e = LengthSquared(d2);
    const float f = glm::dot(d2, r);
    float s = 0.f;
    float t = 0.f;
    // The tiny limit applies to squared lengths. These early cases keep the divisions by a and e
    // below away from zero.
    if (a <= kTiny && e <= kTiny) return LengthSquared(r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            // Equals a * e times the squared sine of the angle between the segments, so the limit
            // below scales with a * e to depend on the angle, not on the lengths.
            const float denominator = a * e - b * b;
            // Parallel segments: any s works, t below picks the matching point.
            s = denominator > kTiny * a * e ? std::clamp((b * f - c * e) / denominator, 0.f, 1.f) : 0.f;
            // Best t for the chosen s. If it falls off the second segment, t is pinned to that end
            // and s must be solved again for it. From (0,0,0)-(2,0,0) to (3,1,0)-(3,3,0), s is 1
            // and t comes out as -0.5, so t becomes 0, s stays 1 and the squared distance is 2.
            t = (b * s + f) / e;
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    return LengthSquared((p1 + d1 * s) - (p2 + d2 * t));
}

// The helpers the tests of a box call are inlined: a step runs a thousand
// such tests, and left to itself the compiler calls out for each of these
// few instructions.

// The point in the box's own frame, centred on the box.
[[gnu::always_inline]] inline Vector3 ToBoxFrame(const WorldShape& box, const Vector3& point) {
    const Vector3 d = point - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

[[gnu::always_inline]] inline float LocalPointBoxDistanceSquared(const Vector3& local, const Vector3& half) {
    const Vector3 outside = local - glm::clamp(local, -half, half);
    return LengthSquared(outside);
}

// The squared distance from a point moving along the segment to the box is a
// convex piecewise quadratic in the segment parameter; its slope is piecewise
// linear and only bends where a coordinate crosses a face plane. Walking those
// few bends finds the exact minimum without iterating.
float LocalSegmentBoxDistanceSquared(const Vector3& start, const Vector3& delta, const Vector3& half) {
    auto slope = [&](float t) __attribute__((always_inline)) {
        const Vector3 p = start + delta * t;
        return glm::dot(delta, p - glm::clamp(p, -half, half));
    };
    float bends[8];
    int count = 0;
    bends[count++] = 0.f;
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] == 0.f) continue;
        for (const float plane : {-half[axis], half[axis]}) {
            const float t = (plane - start[axis]) / delta[axis];
            if (!(t > 0.f && t < 1.f)) continue;
            // Insertion keeps the few bends in order.
            int at = count++;
            for (; at > 1 && bends[at - 1] > t; --at) bends[at] = bends[at - 1];
            bends[at] = t;
        }
    }
    bends[count++] = 1.f;

    float best = 1.f;
    float previousT = bends[0];
    float previousSlope = slope(previousT);
    if (previousSlope >= 0.f) {
        best = 0.f;
    } else {
        for (int i = 1; i < count; ++i) {
            const float t = bends[i];
            const float s = slope(t);
            if (s >= 0.f) {
                best = previousT + (t - previousT) * (-previousSlope / (s - previousSlope));
                break;
            }
            previousT = t;
            previousSlope = s;
        }
    }
    return LocalPointBoxDistanceSquared(start + delta * best, half);
}

// What the segment's distance to the box cannot fall below: along an axis
// of the box that the segment does not move along, every point of it lies
// as far outside as its start does. The walk above sums the same squares in
// the same order, with those of the other axes added, so this is never more
// than its result, to the last bit. It settles most misses of an upright
// body and a level blade or wall without the walk.
float FixedAxesDistanceSquared(const Vector3& start, const Vector3& delta, const Vector3& half) {
    const Vector3 outside = start - glm::clamp(start, -half, half);
    return LengthSquared({delta.x == 0.f ? outside.x : 0.f, delta.y == 0.f ? outside.y : 0.f,
                          delta.z == 0.f ? outside.z : 0.f});
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    const float reach = a.radius + b.radius;
    return LengthSquared(a.center - b.center) <= reach * reach;
}

bool SphereCapsule(const WorldShape& sphere, const WorldShape& capsule) {
    const float reach = sphere.radius + capsule.radius;
    return PointSegmentDistanceSquared(sphere.center, capsule.center - capsule.halfSegment,
                                       capsule.center + capsule.halfSegment) <= reach * reach;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
    return LocalPointBoxDistanceSquared(ToBoxFrame(box, sphere.center), box.halfExtents) <=
           sphere.radius * sphere.radius;
}

bool CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    const float reach = a.radius + b.radius;
    return SegmentSegmentDistanceSquared(a.center - a.halfSegment, a.center + a.halfSegment,
                                         b.center - b.halfSegment, b.center + b.halfSegment) <= reach * reach;
}

bool CapsuleBox(const WorldShape& capsule, const WorldShape& box) {
    const Vector3 start = ToBoxFrame(box, capsule.center - capsule.halfSegment);
    const Vector3 twice = capsule.halfSegment * 2.f;
    const Vector3 delta{glm::dot(twice, box.axes[0]), glm::dot(twice, box.axes[1]),
                        glm::dot(twice, box.axes[2])};
    const float reachSquared = capsule.radius * capsule.radius;
    if (FixedAxesDistanceSquared(start, delta, box.halfExtents) > reachSquared) return false;
    return LocalSegmentBoxDistanceSquared(start, delta, box.halfExtents) <= reachSquared;
}

// Separating axes: the three face normals of each box and the nine cross
// products of their edges.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    // Keeps near-parallel edge pairs, whose cross product is almost zero, from
    // reporting a false separation.
    constexpr float kParallelSlack = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Box b's axes written in a's frame; all fifteen tests below work in that frame, so
            // each axis reduces to a few products.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelSlack;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // A gap on one axis is proof enough. For aligned boxes with half sizes of 1 and centres
        // 2.5 apart along x, 2.5 exceeds about 2 and they are separate.
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float rb = eb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // Along the cross product of a's edge i and b's edge j, those two edges have no
            // extent, so only the other two of each box count. The axis is not normalised, since
            // its length scales both sides of the comparison alike.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    // Convex boxes with no gap on any of the fifteen axes must intersect.
    return true;
}

}  // namespace

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
    WorldShape shape;
    shape.SetSphere(center, radius);
    return shape;
}

WorldShape WorldShape::Capsule(const Vector3& center, const Vector3& halfSegment, float radius) {
    WorldShape shape;
    shape.SetCapsule(center, halfSegment, radius);
    return shape;
}

WorldShape WorldShape::Box(const Vector3& center, const Vector3 (&axes)[3], const Vector3& halfExtents) {
    WorldShape shape;
    shape.SetBox(center, axes, halfExtents);
    return shape;
}

void WorldShape::SetSphere(const Vector3& newCenter, float newRadius) {
    kind = Kind::Sphere;
    center = newCenter;
    radius = newRadius;
    boundsMin = newCenter - Vector3(newRadius);
    boundsMax = newCenter + Vector3(newRadius);
}

void WorldShape::SetCapsule(const Vector3& newCenter, const Vector3& newHalfSegment, float newRadius) {
    kind = Kind::Capsule;
    center = newCenter;
    halfSegment = newHalfSegment;
    radius = newRadius;
    const Vector3 reach = glm::abs(newHalfSegment) + Vector3(newRadius);
    boundsMin = newCenter - reach;
    boundsMax = newCenter + reach;
}

void WorldShape::SetBox(const Vector3& newCenter, const Vector3 (&newAxes)[3],
                        const Vector3& newHalfExtents) {
    kind = Kind::Box;
    center = newCenter;
    axes[0] = newAxes[0];
    axes[1] = newAxes[1];
    axes[2] = newAxes[2];
    halfExtents = newHalfExtents;
    const Vector3 reach = glm::abs(newAxes[0]) * newHalfExtents.x + glm::abs(newAxes[1]) * newHalfExtents.y +
                          glm::abs(newAxes[2]) * newHalfExtents.z;
    boundsMin = newCenter - reach;
    boundsMax = newCenter + reach;
}

bool WorldShape::Overlaps(const WorldShape& other) const {
    // Puts the lower kind in a, which relies on the enum order Sphere, Capsule, Box. The mixed
    // tests take their arguments in that order, and the result is the same whichever shape is
    // asked.
    const WorldShape& a = kind <= other.kind ? *this : other;
    const WorldShape& b = kind <= other.kind ? other : *this;
    switch (a.kind) {
        case Kind::Sphere:
            switch (b.kind) {
                case Kind::Sphere:
                    return SphereSphere(a, b);
                case Kind::Capsule:
                    return SphereCapsule(a, b);
                case Kind::Box:
                    return SphereBox(a, b);
            }
            break;
        case Kind::Capsule:
            // b cannot be a sphere here, because its kind is not below a's.
            return b.kind == Kind::Capsule ? CapsuleCapsule(a, b) : CapsuleBox(a, b);
        case Kind::Box:
            return BoxBox(a, b);
    }
    return false;
}

}  // namespace engine
