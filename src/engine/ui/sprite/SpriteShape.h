#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// One filled shape of a drawn sprite, in the sprite's pixels (origin at the
// bottom-left corner, y up).
struct SpriteShape {
    enum class Kind : std::uint8_t { Circle, Ring, RoundedRect, Line, Polygon };

    Kind kind = Kind::Circle;
    Color color = Color::White();
    // Width of the soft edge in pixels: 1 gives a crisp anti-aliased edge,
    // more gives a glow.
    float feather = 1.f;
    Vector2 a{0.f};  // circle and ring: the centre; rounded rectangle: min corner; line: start
    Vector2 b{0.f};  // rounded rectangle: max corner; line: end
    float radius = 0.f;     // circle and ring: outer radius; rounded rectangle: corner radius
    float thickness = 0.f;  // ring: band width inwards from the radius; line: width
    std::vector<Vector2> points;  // polygon corners, in either winding

    // Signed distance from p to the edge, negative inside.
    float Distance(Vector2 p) const;
    // The pixel area the shape can touch, soft edge included.
    void Bounds(Vector2& low, Vector2& high) const;
};

}  // namespace engine
