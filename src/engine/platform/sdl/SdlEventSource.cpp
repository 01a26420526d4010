/*
 * Turns SDL events into engine::Input entries and listener calls. Poll empties SDL's queue in
 * arrival order: keys go through ToKeyCode, fingers through ToPointer, and stick readings through
 * OnStickAxis, which gathers them in _axes. Screen must hold the current size when fingers are
 * polled, since their positions are scaled by it at that moment. Window and app events reach the
 * listener from inside Poll; without a listener they are dropped.
 */
#include "engine/platform/sdl/SdlEventSource.h"

#include <SDL.h>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Steering.h"
#include "engine/platform/sdl/SdlGameControllers.h"

namespace engine {
namespace {

// Keys by where they sit (the scancode), not by the letter the layout
// prints on them, as the web build takes them: W A S D keep their shape for
// the left hand on every layout.
KeyCode ToKeyCode(SDL_Scancode key) {
    // Return and the keypad's Enter share one code, so the game cannot tell them apart. A key
    // without a case gives None, which Poll drops.
    switch (key) {
        case SDL_SCANCODE_T: return KeyCode::T;
        case SDL_SCANCODE_Q: return KeyCode::Q;
        case SDL_SCANCODE_M: return KeyCode::M;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // a phone's back button
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_F12: return KeyCode::F12;
        case SDL_SCANCODE_W: return KeyCode::W;
        case SDL_SCANCODE_A: return KeyCode::A;
        case SDL_SCANCODE_S: return KeyCode::S;
        case SDL_SCANCODE_D: return KeyCode::D;
        case SDL_SCANCODE_UP: return KeyCode::Up;
        case SDL_SCANCODE_DOWN: return KeyCode::Down;
        case SDL_SCANCODE_LEFT: return KeyCode::Left;
        case SDL_SCANCODE_RIGHT: return KeyCode::Right;
        default: return KeyCode::None;
    }
}

// SDL gives finger positions in 0..1 of the window, y down.
PointerEvent ToPointer(const SDL_TouchFingerEvent& finger, PointerEvent::Phase phase) {
    // On a 540 by 960 screen a finger at (0.25, 0.25) lands at (135, 720): a quarter in from the
    // left, three quarters up from the bottom.
    const Vector2 position(finger.x * static_cast<float>(Screen::Width()),
                           (1.f - finger.y) * static_cast<float>(Screen::Height()));
    return {phase, static_cast<int>(finger.fingerId), position};
}

// SDL's axes run -32768..32767.
float AxisValue(Sint16 value) { return static_cast<float>(value) / 32767.f; }

}  // namespace

// web/WebEventSource.cpp defines this same function, so a build can link only one of the two.
std::unique_ptr<EventSource> EventSource::Create(WindowListener* listener) {
    return std::make_unique<SdlEventSource>(listener);
}

void SdlEventSource::PreferFingerEvents() { SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1"); }

void SdlEventSource::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const KeyCode key = ToKeyCode(event.key.keysym.scancode);
                // A held key repeats its key-down; the repeats are dropped so that one press
                // queues one down.
                if (key == KeyCode::None || event.key.repeat) break;
                if (event.type == SDL_KEYDOWN) {
                    Input::QueueKeyDown(key);
                } else {
                    Input::QueueKeyUp(key);
                }
                break;
            }
            case SDL_FINGERDOWN: Input::QueuePointer(ToPointer(event.tfinger, PointerEvent::Phase::Down)); break;
            case SDL_FINGERMOTION: Input::QueuePointer(ToPointer(event.tfinger, PointerEvent::Phase::Move)); break;
            case SDL_FINGERUP: Input::QueuePointer(ToPointer(event.tfinger, PointerEvent::Phase::Up)); break;
            case SDL_CONTROLLERDEVICEADDED: SdlGameControllers::Added(event.cdevice.which); break;
            // _axes outlives the pad: a push left in it would mix with the first single-axis event
            // of the next one, so it goes back to zero together with the queued stick.
            case SDL_CONTROLLERDEVICEREMOVED:
                SdlGameControllers::Removed(event.cdevice.which);
                _axes = Vector2(0.f);
                Input::QueueStick(Vector2(0.f));
                break;
            case SDL_CONTROLLERAXISMOTION: OnStickAxis(event.caxis); break;
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                if (_listener) _listener->OnQuitRequested();
                break;
            // Of SDL's four background and foreground events these are the outermost two, so the
            // listener counts as in the background for the whole stretch between them.
            case SDL_APP_WILLENTERBACKGROUND:
                if (_listener) _listener->OnBackground(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (_listener) _listener->OnBackground(false);
                break;
            case SDL_WINDOWEVENT:
                if (!_listener) break;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _listener->OnResized();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _listener->OnFocusChanged(false);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _listener->OnFocusChanged(true);
                break;
            default: break;
        }
    }
}

}  // namespace engine

namespace engine {

// An SDL event carries one axis, so the other is taken from _axes as it last stood. With x
// remembered as 1, a y event of -32768 makes the pair (1, -1.00003), which StickFromAxes turns y
// up and holds to the rim. Other axes, such as the triggers, return before anything is queued.
void SdlEventSource::OnStickAxis(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        _axes.x = AxisValue(axis.value);
    } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        _axes.y = AxisValue(axis.value);
    } else {
        return;
    }
    Input::QueueStick(Steering::StickFromAxes(_axes.x, _axes.y));
}

}  // namespace engine
