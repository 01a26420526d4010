#pragma once

#include "engine/core/Math.h"

namespace engine {

// A 2D affine map: the images of the x and y unit vectors and of the origin.
// UI layout maps each element's own frame (canvas units) to screen pixels
// with one of these.
struct Affine2 {
    Vector2 x{1.f, 0.f};
    Vector2 y{0.f, 1.f};
    Vector2 origin{0.f};

    static Affine2 Scale(Vector2 origin, Vector2 scale) { return {{scale.x, 0.f}, {0.f, scale.y}, origin}; }

    Vector2 Apply(Vector2 p) const { return origin + x * p.x + y * p.y; }
    Vector2 ApplyVector(Vector2 v) const { return x * v.x + y * v.y; }

    // This map after `local`: first local, then this.
    Affine2 Then(const Affine2& local) const {
        return {ApplyVector(local.x), ApplyVector(local.y), Apply(local.origin)};
    }

    float Determinant() const { return x.x * y.y - y.x * x.y; }

    // The point whose image is `p`; false when the map squashes everything
    // onto a line (a scale tween starting at zero).
    bool TryInverse(Vector2 p, Vector2& out) const {
        const float det = Determinant();
        if (det * det < 1e-12f) return false;
        const Vector2 d = p - origin;
        out = {(d.x * y.y - y.x * d.y) / det, (x.x * d.y - d.x * x.y) / det};
        return true;
    }
};

}  // namespace engine
