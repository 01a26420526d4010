#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode : std::uint8_t {
    None, T, Q, M, Escape, Space, Return, F12,
    W, A, S, D, Up, Down, Left, Right,  // steering
    Count
};

// A finger or the left mouse button. Positions are in screen pixels with the
// origin at the bottom-left corner and y going up.
struct PointerEvent {
    enum class Phase : std::uint8_t { Down, Move, Up };
    Phase phase;
    int pointerId;
    Vector2 position;
};

// Receives the frame's pointer events during the input stage (the UI's event
// system is the one listener).
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void OnPointerEvent(const PointerEvent& event) = 0;
    // After the frame's events, every frame, for what waits on fingers held still.
    virtual void AfterPointerEvents() {}
};

// What the player did. The platform (a window's event poll, or a test or the
// headless autopilot injecting events) queues events; the input stage at the
// start of each frame makes them this frame's events and hands pointer events
// to the listener.
class Input {
public:
    static bool GetKeyDown(KeyCode key) { return _downThisFrame[static_cast<std::size_t>(key)]; }
    static bool GetKey(KeyCode key) { return _held[static_cast<std::size_t>(key)]; }
    static const std::vector<PointerEvent>& PointerEvents() { return _pointerEvents; }
    // The keyboard's (WASD, arrows) or a controller's stick's steering this
    // frame, shaped like the floating stick's direction; the stick wins
    // while it is pushed past its dead zone.
    static Vector2 Steering();

    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    static void QueuePointer(const PointerEvent& event);
    // A controller's left stick as it stands now, each axis -1..1, y up.
    static void QueueStick(Vector2 raw);
    // A tap: down and up at one point, delivered in one frame.
    static void QueueTap(Vector2 position, int pointerId = 0);

    static void SetPointerListener(PointerListener* listener) { _listener = listener; }
    static PointerListener* GetPointerListener() { return _listener; }

    // The input stage: this frame's events from the queue, then pointer dispatch.
    static void BeginFrame();
    // Forgets keys and queued events; the listener stays.
    static void Reset();

private:
    struct QueuedKey {
        KeyCode key;
        bool down;
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

    static inline std::array<bool, kKeyCount> _downThisFrame{};
    static inline std::array<bool, kKeyCount> _held{};
    static inline std::vector<PointerEvent> _pointerEvents;
    static inline std::vector<PointerEvent> _queuedPointers;
    static inline std::vector<QueuedKey> _queuedKeys;
    static inline Vector2 _queuedStick{0.f};
    static inline Vector2 _stick{0.f};
    static inline PointerListener* _listener = nullptr;
};

}  // namespace engine
