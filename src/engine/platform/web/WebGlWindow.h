#pragma once

#include <emscripten/html5_webgl.h>

#include "engine/platform/GlWindow.h"

namespace engine {

// The page's canvas (#canvas) with a WebGL 2 context, which is OpenGL ES 3.0.
// The canvas fills the page; its drawing buffer follows the page's size
// times devicePixelRatio, up to a cap on the render scale, since a phone's
// full resolution costs more fill rate than an ordinary phone has.
class WebGlWindow final : public GlWindow {
public:
    static constexpr const char* kCanvas = "#canvas";
    // Where the page does not choose another (Module.renderScaleCap).
    static constexpr double kDefaultRenderScaleCap = 2.0;

    explicit WebGlWindow(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context);
    ~WebGlWindow() override;
    WebGlWindow(const WebGlWindow&) = delete;
    WebGlWindow& operator=(const WebGlWindow&) = delete;

    // The browser shows the frame when the animation frame returns.
    void SwapBuffers() override {}
    void DrawableSize(int& width, int& height) override;
    // requestAnimationFrame paces every frame.
    bool EnableVsync() override { return true; }
    GlProcLookup ProcLookup() const override { return emscripten_webgl_get_proc_address; }

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context;
    double _renderScaleCap;
};

}  // namespace engine
