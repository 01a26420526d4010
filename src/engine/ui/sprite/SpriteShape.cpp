/*
 * Measures shapes for a painter: Distance tells how far a point lies from the edge, and Bounds
 * gives the box of pixels worth visiting. Both switch on the kind, which decides what a, b, radius
 * and thickness mean. A polygon needs at least one corner, because both methods read its first or
 * last point without a check.
 */
#include "engine/ui/sprite/SpriteShape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The radius is cut to half the shorter side, so a 10 by 4 box with radius 5 uses 2. Its centre
// then gives q = (-3, 0) and a distance of -2, the way to the nearer long edge.
float RoundedRectDistance(Vector2 p, Vector2 low, Vector2 high, float radius) {
    const Vector2 half = (high - low) * 0.5f;
    const float r = std::min({radius, half.x, half.y});
    const Vector2 q = glm::abs(p - (low + high) * 0.5f) - half + r;
    return glm::length(glm::max(q, Vector2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Clamping t keeps the nearest point between the ends, which gives lines round caps. A segment
    // of zero length takes t = 0 instead of dividing by zero.
    const float t = lengthSquared > 0.f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

float PolygonDistance(Vector2 p, const std::vector<Vector2>& points) {
    float nearest = SegmentDistance(p, points.back(), points.front());
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[j];
        const Vector2 b = points[i];
        nearest = std::min(nearest, SegmentDistance(p, a, b));
        // Even-odd crossing test along +x.
        if ((b.y > p.y) != (a.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) {
            // An odd number of crossings leaves the point inside, whatever the winding.
            inside = !inside;
        }
    }
    return inside ? -nearest : nearest;
}

}  // namespace

float SpriteShape::Distance(Vector2 p) const {
    switch (kind) {
        case Kind::Circle:
            return glm::length(p - a) - radius;
        case Kind::Ring: {
            const float fromCentre = glm::length(p - a);
            // With radius 10 and thickness 3, a point 8 from the centre gives max(-2, -1) = -1,
            // inside the band; at 5 it gives 2, in the hole.
            return std::max(fromCentre - radius, radius - thickness - fromCentre);
        }
        case Kind::RoundedRect:
            return RoundedRectDistance(p, a, b, radius);
        case Kind::Line:
            return SegmentDistance(p, a, b) - thickness * 0.5f;
        case Kind::Polygon:
            return PolygonDistance(p, points);
    }
    return 1e9f;
}

void SpriteShape::Bounds(Vector2& low, Vector2& high) const {
    switch (kind) {
        case Kind::Circle:
        case Kind::Ring:
            low = a - radius;
            high = a + radius;
            break;
        case Kind::RoundedRect:
            low = a;
            high = b;
            break;
        case Kind::Line:
            low = glm::min(a, b) - thickness * 0.5f;
            high = glm::max(a, b) + thickness * 0.5f;
            break;
        case Kind::Polygon:
            low = high = points.front();
            for (const Vector2& point : points) {
                low = glm::min(low, point);
                high = glm::max(high, point);
            }
            break;
    }
    low -= feather;
    high += feather;
}

}  // namespace engine
