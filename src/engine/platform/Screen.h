#pragma once

namespace engine {

// The size of the drawable area in pixels. The window keeps it current;
// headless runs use a phone-shaped default.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void Set(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace engine
