#pragma once

#include "engine/platform/EventSource.h"

namespace engine {

// Drains SDL's event queue: the keys the game knows, and fingers as pointer
// events. The left mouse button arrives as a finger too (PreferFingerEvents),
// so one road serves mouse and touch alike and mouse events are ignored.
class SdlEventSource final : public EventSource {
public:
    explicit SdlEventSource(WindowListener* listener = nullptr) : _listener(listener) {}

    // Before SDL_Init: the left mouse button makes finger events.
    static void PreferFingerEvents();

    void Poll() override;

private:
    WindowListener* _listener;
};

}  // namespace engine
