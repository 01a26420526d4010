#include "engine/platform/sdl/SdlEventSource.h"

#include <SDL.h>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Steering.h"
#include "engine/platform/sdl/SdlGameControllers.h"

namespace engine {
namespace {

KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_t: return KeyCode::T;
        case SDLK_q: return KeyCode::Q;
        case SDLK_m: return KeyCode::M;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back button
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_F12: return KeyCode::F12;
        case SDLK_w: return KeyCode::W;
        case SDLK_a: return KeyCode::A;
        case SDLK_s: return KeyCode::S;
        case SDLK_d: return KeyCode::D;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        default: return KeyCode::None;
    }
}

// SDL gives finger positions in 0..1 of the window, y down.
PointerEvent ToPointer(const SDL_TouchFingerEvent& finger, PointerEvent::Phase phase) {
    const Vector2 position(finger.x * static_cast<float>(Screen::Width()),
                           (1.f - finger.y) * static_cast<float>(Screen::Height()));
    return {phase, static_cast<int>(finger.fingerId), position};
}

// SDL's axes run -32768..32767.
float AxisValue(Sint16 value) { return static_cast<float>(value) / 32767.f; }

}  // namespace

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
                const KeyCode key = ToKeyCode(event.key.keysym.sym);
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
