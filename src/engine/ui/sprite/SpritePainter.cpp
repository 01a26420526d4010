#include "engine/ui/sprite/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A shape's bound as a pixel index within 0..limit. Bounds far outside the
// sprite (or infinite, where huge coordinates add up) are clamped while still
// floats: converting them to int first would be undefined.
int PixelBound(float bound, int limit) {
    if (!(bound > 0.f)) return 0;  // NaN too
    if (bound >= static_cast<float>(limit)) return limit;
    return static_cast<int>(bound);
}

}  // namespace

SpritePainter::SpritePainter(int width, int height)
    : _width(width), _height(height), _premultiplied(static_cast<std::size_t>(width * height) * 4, 0.f) {}

void SpritePainter::Paint(const SpriteShape& shape) {
    if (!_painted) {
        _bleed = shape.color;
        _painted = true;
    }
    Vector2 low, high;
    shape.Bounds(low, high);
    const int x0 = PixelBound(std::floor(low.x), _width);
    const int y0 = PixelBound(std::floor(low.y), _height);
    const int x1 = PixelBound(std::ceil(high.x), _width);
    const int y1 = PixelBound(std::ceil(high.y), _height);
    const float feather = std::max(shape.feather, 1e-3f);
    const Color& c = shape.color;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vector2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The share of the pixel inside the edge, with the edge spread
            // over `feather` pixels.
            const float coverage = std::clamp(0.5f - shape.Distance(centre) / feather, 0.f, 1.f);
            if (!(coverage > 0.f)) continue;  // NaN too, where huge coordinates meet
            const float a = c.a * coverage;
            float* pixel = &_premultiplied[(static_cast<std::size_t>(y) * _width + x) * 4];
            pixel[0] = c.r * a + pixel[0] * (1.f - a);
            pixel[1] = c.g * a + pixel[1] * (1.f - a);
            pixel[2] = c.b * a + pixel[2] * (1.f - a);
            pixel[3] = a + pixel[3] * (1.f - a);
        }
    }
}

Sprite SpritePainter::Finish(Vector4 border) const {
    const auto toByte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    std::vector<std::uint8_t> rgba(_premultiplied.size());
    for (std::size_t i = 0; i < _premultiplied.size(); i += 4) {
        const float a = _premultiplied[i + 3];
        // Clear pixels keep the first shape's colour, so that filtering at an
        // edge blends towards it instead of towards black.
        const Color straight = a > 0.f ? Color{_premultiplied[i] / a, _premultiplied[i + 1] / a,
                                               _premultiplied[i + 2] / a, a}
                                       : _bleed.WithAlpha(0.f);
        rgba[i] = toByte(straight.r);
        rgba[i + 1] = toByte(straight.g);
        rgba[i + 2] = toByte(straight.b);
        rgba[i + 3] = toByte(straight.a);
    }
    return Sprite(_width, _height, std::move(rgba), border);
}

}  // namespace engine
