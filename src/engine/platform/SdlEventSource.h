#pragma once

namespace engine {

// What the window's owner hears from the platform while events are polled.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void OnQuitRequested() = 0;
    virtual void OnResized() = 0;
    virtual void OnFocusChanged(bool focused) = 0;
    // Phones send the game to the background; it may be killed there without notice.
    virtual void OnBackground(bool entering) = 0;
};

// Drains SDL's event queue into engine::Input: the keys the game knows, and
// fingers as pointer events in screen pixels (origin bottom-left, y up).
// The left mouse button arrives as a finger too (PreferFingerEvents), so one
// road serves mouse and touch alike and mouse events are ignored.
class SdlEventSource {
public:
    explicit SdlEventSource(WindowListener* listener = nullptr) : _listener(listener) {}

    // Before SDL_Init: the left mouse button makes finger events.
    static void PreferFingerEvents();

    void Poll();

private:
    WindowListener* _listener;
};

}  // namespace engine
