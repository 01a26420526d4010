#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string title = "Korvo";
};

// An SDL window with an OpenGL ES 3.0 context (24-bit depth) made current.
// SDL's video must be initialised first; under the "offscreen" video driver
// the window is an EGL pbuffer that nothing shows.
class GlWindow {
public:
    // Null, with SDL's reason in `error`, when no such window can be made.
    static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    void SwapBuffers();
    // The size in pixels GL draws into (larger than the window on dense screens).
    void DrawableSize(int& width, int& height) const;
    // Adaptive vsync where offered, else plain vsync; false when neither is,
    // and the caller paces frames itself.
    bool EnableVsync();
    std::uint32_t WindowId() const;

private:
    GlWindow(SDL_Window* window, void* context) : _window(window), _context(context) {}

    SDL_Window* _window;
    void* _context;
};

}  // namespace engine
