#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A picture for the UI, made in code from a content description (flat
// colour, rounded rectangle, circle, simple drawn pictures). Pixels are RGBA8,
// rows bottom-up. A nine-slice border (in pixels: left, bottom, right, top)
// keeps corners unstretched when the sprite is drawn larger.
class Sprite {
public:
    Sprite(int width, int height, std::vector<std::uint8_t> rgba, Vector4 border = Vector4(0.f))
        : _width(width), _height(height), _rgba(std::move(rgba)), _border(border) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }
    const Vector4& Border() const { return _border; }

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _rgba;
    Vector4 _border;
};

}  // namespace engine
