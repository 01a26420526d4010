#pragma once

#include <memory>

namespace engine {

// What the window's owner hears from the platform.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void OnQuitRequested() = 0;
    virtual void OnResized() = 0;
    virtual void OnFocusChanged(bool focused) = 0;
    // Phones send the game to the background (a browser hides its tab); it
    // may be killed there without notice.
    virtual void OnBackground(bool entering) = 0;
    // A tap, click or key press, told while the browser still counts it as
    // the player's own: a page may start its sound only then.
    virtual void OnUserGesture() {}
};

// Brings the player's keys, fingers and the mouse into engine::Input's
// queue, positions in screen pixels (origin bottom-left, y up), and window
// events to the listener. Desktop events wait in a queue that Poll drains; a
// browser delivers them between frames, straight into Input, and Poll only
// reads what it does not announce (a gamepad's stick).
class EventSource {
public:
    static std::unique_ptr<EventSource> Create(WindowListener* listener);
    virtual ~EventSource() = default;
    virtual void Poll() = 0;
};

}  // namespace engine
