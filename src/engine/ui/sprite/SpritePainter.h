#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/sprite/SpriteShape.h"

namespace engine {

// Rasterises shapes into a sprite, one over the other in the order painted,
// with anti-aliased edges.
class SpritePainter {
public:
    SpritePainter(int width, int height);

    void Paint(const SpriteShape& shape);
    // The finished pixels (RGBA8, rows bottom-up, straight alpha).
    Sprite Finish(Vector4 border = Vector4(0.f)) const;

private:
    int _width;
    int _height;
    std::vector<float> _premultiplied;  // RGBA per pixel
    Color _bleed = Color::White();
    bool _painted = false;
};

}  // namespace engine
