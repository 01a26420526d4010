#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/GlFunctions.h"

namespace engine {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string title = "Korvo";
};

// A surface with an OpenGL ES 3.0 context (24-bit depth) made current: an
// SDL window on desktop (an EGL pbuffer under SDL's "offscreen" driver), the
// page's canvas with WebGL 2 in a browser. The platform must be started first.
class GlWindow {
public:
    // Null, with the platform's reason in `error`, when no such surface can be made.
    static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
    virtual ~GlWindow() = default;

    virtual void SwapBuffers() = 0;
    // The size in pixels GL draws into (larger than the window on dense
    // screens). A browser's canvas is fitted to the page here first.
    virtual void DrawableSize(int& width, int& height) = 0;
    // Adaptive vsync where offered, else plain vsync; false when neither is,
    // and the caller paces frames itself.
    virtual bool EnableVsync() = 0;
    // Where the renderer finds the context's GL functions.
    virtual GlProcLookup ProcLookup() const = 0;
};

}  // namespace engine
