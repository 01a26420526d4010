#pragma once

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/platform/EventSource.h"

namespace engine {

// Drains SDL's event queue: the keys the game knows, and fingers as pointer
// events. The left mouse button arrives as a finger too (PreferFingerEvents),
// so one road serves mouse and touch alike and mouse events are ignored.
// Game controllers are opened as they are plugged in and closed as they go;
// their left stick steers.
class SdlEventSource final : public EventSource {
public:
    explicit SdlEventSource(WindowListener* listener = nullptr) : _listener(listener) {}

    // Before SDL_Init: the left mouse button makes finger events.
    static void PreferFingerEvents();

    void Poll() override;

private:
    void OnStickAxis(const SDL_ControllerAxisEvent& axis);

    WindowListener* _listener;
    Vector2 _axes{0.f};  // the left stick as SDL gives it, y down
};

}  // namespace engine
