/*
 * Opens a WebGL 2 context on the page's canvas and keeps the canvas's drawing buffer matched to
 * its size on the page. GlWindow::Open makes the context current before a window exists; the
 * window then owns the handle and destroys it in its destructor. DrawableSize is a query with a
 * side effect: it resizes the buffer when the page or pixel ratio has changed.
 */
#include "engine/platform/web/WebGlWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A setting that is absent becomes NaN and fails the comparison, so it comes back as 0 like a zero
// or negative one, and the constructor puts the default in its place.
EM_JS(double, PageRenderScaleCap, (), {
    const cap = Number(Module['renderScaleCap']);
    return cap > 0 ? cap : 0;
});

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& /*options: the page decides the size*/,
                                         std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Opaque, as a window is: the UI's blending leaves alpha below one, which
    // would let the page show through.
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    // The same edges as on desktop, and no extra fill rate.
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = false;
    attributes.failIfMajorPerformanceCaveat = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(WebGlWindow::kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser gives the page no WebGL 2, which the game draws with";
        return nullptr;
    }
    // No window owns the context yet, so this failure path has to destroy it itself.
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        error = "the page's WebGL 2 context could not be used";
        return nullptr;
    }
    return std::make_unique<WebGlWindow>(context);
}

WebGlWindow::WebGlWindow(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context)
    : _context(context), _renderScaleCap(PageRenderScaleCap()) {
    if (_renderScaleCap <= 0.0) _renderScaleCap = kDefaultRenderScaleCap;
}

WebGlWindow::~WebGlWindow() { emscripten_webgl_destroy_context(_context); }

void WebGlWindow::DrawableSize(int& width, int& height) {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    // A 390 by 844 canvas at pixel ratio 3 and cap 2 gets a 780 by 1688 buffer. The minimum of 1
    // keeps a collapsed canvas from asking for an empty one.
    const double scale = std::min(emscripten_get_device_pixel_ratio(), _renderScaleCap);
    const int wantedWidth = std::max(1, static_cast<int>(std::lround(cssWidth * scale)));
    const int wantedHeight = std::max(1, static_cast<int>(std::lround(cssHeight * scale)));
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    // Setting a canvas's size clears its buffer even when the numbers are the same, so an
    // unchanged size must return here.
    if (width == wantedWidth && height == wantedHeight) return;
    emscripten_set_canvas_element_size(kCanvas, wantedWidth, wantedHeight);
    width = wantedWidth;
    height = wantedHeight;
}

}  // namespace engine
