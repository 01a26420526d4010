#pragma once

#include <emscripten/html5.h>

#include <optional>

#include "engine/core/Math.h"
#include "engine/platform/EventSource.h"

namespace engine {

// The page's events, as html5 callbacks between frames, straight into
// engine::Input: the first finger on the canvas (further fingers are
// ignored, so a second thumb cannot take the joystick over), the left mouse
// button as a finger, the game's keys (by position, steering ones
// included), a gamepad's left stick, and the tab's size and visibility for
// the listener. The page does not scroll, zoom or open menus under a finger:
// the callbacks take the touches for themselves.
class WebEventSource final : public EventSource {
public:
    explicit WebEventSource(WindowListener* listener);
    ~WebEventSource() override;
    WebEventSource(const WebEventSource&) = delete;
    WebEventSource& operator=(const WebEventSource&) = delete;

    // A gamepad's stick sends no events: it is read here, once a frame.
    void Poll() override;

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

    void Touch(int type, const EmscriptenTouchEvent& event);
    void Mouse(int type, const EmscriptenMouseEvent& event);

    WindowListener* _listener;
    std::optional<long> _finger;  // the touch that plays
    bool _mouseDown = false;
    Vector2 _lastMouse{};
};

}  // namespace engine
