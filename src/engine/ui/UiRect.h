#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle in an element's own frame.
struct UiRect {
    Vector2 min{0.f};
    Vector2 size{0.f};

    Vector2 Max() const { return min + size; }
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

}  // namespace engine
