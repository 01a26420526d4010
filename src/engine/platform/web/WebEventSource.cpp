/*
 * Hooks html5 callbacks to the canvas and the browser window and turns what they bring into
 * engine::Input entries and listener calls. The static callbacks get the object back from their
 * user data; touches and mouse events then pass to Touch and Mouse, which convert positions with
 * ToScreen. Those two share one rule through _finger and _mouseDown: one pointer plays at a time,
 * and whichever came first keeps its place until it is lifted. Poll adds only the gamepad's stick,
 * as the rest is already queued when it runs.
 */
#include "engine/platform/web/WebEventSource.h"

#include <cstring>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/web/WebGamepads.h"
#include "engine/platform/web/WebGlWindow.h"

namespace engine {
namespace {

// A touch may carry the identifier 0 as well. The two cannot be confused, since Touch and Mouse
// each refuse a press while the other is down.
constexpr int kMousePointer = 0;

// Events come in CSS pixels from the canvas's top-left corner; the game
// wants drawing-buffer pixels from the bottom-left.
Vector2 ToScreen(long cssX, long cssY) {
    // The canvas size is asked for at each event, so a resized page needs no bookkeeping here.
    // With a canvas of 400 by 800 CSS pixels and a Screen of 800 by 1600, both scales are 2 and
    // (100, 200) becomes (200, 1200). A canvas without a size falls back to scale 1 instead of
    // dividing by zero.
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(WebGlWindow::kCanvas, &cssWidth, &cssHeight);
    const double scaleX = cssWidth > 0.0 ? Screen::Width() / cssWidth : 1.0;
    const double scaleY = cssHeight > 0.0 ? Screen::Height() / cssHeight : 1.0;
    return {static_cast<float>(static_cast<double>(cssX) * scaleX),
            static_cast<float>(Screen::Height() - static_cast<double>(cssY) * scaleY)};
}

// Keys by where they sit (the event's code), not by the letter they print:
// WASD keeps its shape on every keyboard layout.
struct KeyByCode {
    const char* code;
    KeyCode key;
};
// Escape and F12 stay the browser's: a page cannot quit, and F12 opens its tools.
constexpr KeyByCode kKeys[] = {
    {"KeyT", KeyCode::T},         {"KeyQ", KeyCode::Q},           {"KeyM", KeyCode::M},
    {"Space", KeyCode::Space},    {"Enter", KeyCode::Return},     {"NumpadEnter", KeyCode::Return},
    {"KeyW", KeyCode::W},         {"KeyA", KeyCode::A},           {"KeyS", KeyCode::S},
    {"KeyD", KeyCode::D},         {"ArrowUp", KeyCode::Up},       {"ArrowDown", KeyCode::Down},
    {"ArrowLeft", KeyCode::Left}, {"ArrowRight", KeyCode::Right},
};

// None tells OnKey to leave the key to the browser, so adding a row to kKeys also takes that key
// away from the page.
KeyCode ToKeyCode(const char* code) {
    for (const KeyByCode& known : kKeys) {
        if (std::strcmp(code, known.code) == 0) return known.key;
    }
    return KeyCode::None;
}

}  // namespace

std::unique_ptr<EventSource> EventSource::Create(WindowListener* listener) {
    return std::make_unique<WebEventSource>(listener);
}

// The callbacks keep a bare pointer to this object, so it must stay at its address until the
// destructor unhooks them. Keys are heard on the window because a canvas gets key events only
// while it has the focus.
WebEventSource::WebEventSource(WindowListener* listener) : _listener(listener) {
    const char* canvas = WebGlWindow::kCanvas;
    emscripten_set_touchstart_callback(canvas, this, true, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, true, OnTouch);
    emscripten_set_touchend_callback(canvas, this, true, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, true, OnTouch);
    emscripten_set_mousedown_callback(canvas, this, true, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, true, OnMouse);
    emscripten_set_mouseup_callback(canvas, this, true, OnMouse);
    emscripten_set_mouseleave_callback(canvas, this, true, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnResize);
    emscripten_set_visibilitychange_callback(this, false, OnVisibility);
    WebGamepads::Listen();
}

// A null callback removes the one set for that target and event. Each registration in the
// constructor needs its partner here, or the browser would call into a destroyed object.
WebEventSource::~WebEventSource() {
    const char* canvas = WebGlWindow::kCanvas;
    emscripten_set_touchstart_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mouseleave_callback(canvas, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
    WebGamepads::StopListening();
}

void WebEventSource::Poll() { WebGamepads::QueueStick(); }

EM_BOOL WebEventSource::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    static_cast<WebEventSource*>(self)->Touch(type, *event);
    return EM_TRUE;  // no scrolling, zooming, long-press menu or mouse events made up from it
}

// Follows one finger from touch to lift. If finger 3 plays and finger 5 lands, 5 is skipped; when
// 3 lifts, _finger is emptied, but 5 still moves nothing, because only a new touchstart can claim
// the place.
void WebEventSource::Touch(int type, const EmscriptenTouchEvent& event) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        // The list also holds fingers that merely rest on the screen; isChanged marks those this
        // event is about.
        if (!touch.isChanged) continue;
        const Vector2 position = ToScreen(touch.targetX, touch.targetY);
        const int pointer = static_cast<int>(touch.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (_finger || _mouseDown) continue;
            _finger = touch.identifier;
            Input::QueuePointer({PointerEvent::Phase::Down, pointer, position});
            continue;
        }
        // An empty _finger equals no identifier, so moves and lifts are also dropped while no
        // finger plays.
        if (_finger != touch.identifier) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            Input::QueuePointer({PointerEvent::Phase::Move, pointer, position});
        } else {
            // End and cancel both lift the pointer, so a touch the system takes away does not
            // leave it held down.
            Input::QueuePointer({PointerEvent::Phase::Up, pointer, position});
            _finger.reset();
            // A touch counts as the player's gesture when it ends.
            if (_listener && type == EMSCRIPTEN_EVENT_TOUCHEND) _listener->OnUserGesture();
        }
    }
}

EM_BOOL WebEventSource::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    static_cast<WebEventSource*>(self)->Mouse(type, *event);
    return EM_FALSE;
}

// _lastMouse is read only when the mouse leaves during a drag, and the press that began the drag
// has set it by then. The early returns skip its update, so hovering does not change it.
void WebEventSource::Mouse(int type, const EmscriptenMouseEvent& event) {
    const Vector2 position = ToScreen(event.targetX, event.targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event.button != 0 || _mouseDown || _finger) return;
            _mouseDown = true;
            Input::QueuePointer({PointerEvent::Phase::Down, kMousePointer, position});
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!_mouseDown) return;
            Input::QueuePointer({PointerEvent::Phase::Move, kMousePointer, position});
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // Letting go of another button in the middle of a drag does not end the drag.
            if (event.button != 0 || !_mouseDown) return;
            _mouseDown = false;
            Input::QueuePointer({PointerEvent::Phase::Up, kMousePointer, position});
            if (_listener) _listener->OnUserGesture();
            break;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // The button may come up where the canvas cannot hear it.
            if (!_mouseDown) return;
            // The pointer lifts at the last place seen on the canvas, not at the leaving point:
            // pressed at A, dragged to B and out at C, it goes up at B. Coming back with the
            // button still held moves nothing until a new press.
            _mouseDown = false;
            Input::QueuePointer({PointerEvent::Phase::Up, kMousePointer, _lastMouse});
            break;
        default: return;
    }
    _lastMouse = position;
}

EM_BOOL WebEventSource::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    WindowListener* listener = static_cast<WebEventSource*>(self)->_listener;
    // This stands before the key lookup and the repeat check, so keys the game does not know count
    // as a gesture too. Escape is left out because browsers do not accept it as a user's gesture.
    if (listener && type == EMSCRIPTEN_EVENT_KEYDOWN && std::strcmp(event->code, "Escape") != 0) {
        listener->OnUserGesture();
    }
    const KeyCode key = ToKeyCode(event->code);
    // Other keys keep the browser's shortcuts; the game's own do nothing else
    // there (the arrows and Space would scroll the page).
    if (key == KeyCode::None) return EM_FALSE;
    // A repeat is not queued, yet it is still claimed, or a held arrow key would scroll the page.
    if (event->repeat) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        Input::QueueKeyDown(key);
    } else {
        Input::QueueKeyUp(key);
    }
    return EM_TRUE;
}

EM_BOOL WebEventSource::OnResize(int /*type*/, const EmscriptenUiEvent* /*event*/, void* self) {
    WindowListener* listener = static_cast<WebEventSource*>(self)->_listener;
    if (listener) listener->OnResized();
    return EM_FALSE;
}

EM_BOOL WebEventSource::OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* self) {
    // A hidden tab is a phone's app in the background: paused, saved, maybe never woken.
    WindowListener* listener = static_cast<WebEventSource*>(self)->_listener;
    // Switching to another tab reports true, coming back reports false.
    if (listener) listener->OnBackground(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace engine
