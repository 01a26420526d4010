/*
 * Collects input between frames and turns it into one frame's state. The Queue methods only store;
 * BeginFrame then replays the keys, takes the newest stick value, swaps in the pointer events and
 * passes them to the listener. Steering and the key queries read that result, so queued input does
 * not show until the next BeginFrame.
 */
#include "engine/platform/Input.h"

#include "engine/core/Errors.h"
#include "engine/platform/Steering.h"

namespace engine {

void Input::QueueKeyDown(KeyCode key) { _queuedKeys.push_back({key, true}); }
void Input::QueueKeyUp(KeyCode key) { _queuedKeys.push_back({key, false}); }
void Input::QueuePointer(const PointerEvent& event) { _queuedPointers.push_back(event); }
void Input::QueueStick(Vector2 raw) { _queuedStick = raw; }

Vector2 Input::Steering() {
    const Vector2 stick = engine::Steering::FromStick(_stick);
    // Keys count only while the shaped stick is exactly zero.
    if (stick != Vector2(0.f)) return stick;
    const auto held = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
    return engine::Steering::FromKeys(held(KeyCode::A, KeyCode::Left), held(KeyCode::D, KeyCode::Right),
                              held(KeyCode::S, KeyCode::Down), held(KeyCode::W, KeyCode::Up));
}

void Input::QueueTap(Vector2 position, int pointerId) {
    QueuePointer({PointerEvent::Phase::Down, pointerId, position});
    QueuePointer({PointerEvent::Phase::Up, pointerId, position});
}

void Input::BeginFrame() {
    _downThisFrame.fill(false);
    for (const QueuedKey& queued : _queuedKeys) {
        const auto index = static_cast<std::size_t>(queued.key);
        // A key repeat while held is no new press. Down and up queued within one frame still count
        // as pressed, though _held ends false.
        if (queued.down && !_held[index]) _downThisFrame[index] = true;
        _held[index] = queued.down;
    }
    _queuedKeys.clear();
    _stick = _queuedStick;
    // Events the listener queues during dispatch land in the other vector and wait for the next
    // frame.
    _pointerEvents.swap(_queuedPointers);
    _queuedPointers.clear();
    if (!_listener) return;
    for (const PointerEvent& event : _pointerEvents) {
        Guarded("pointer event", [&event] { _listener->OnPointerEvent(event); });
    }
    Guarded("pointer event", [] { _listener->AfterPointerEvents(); });
}

void Input::Reset() {
    _downThisFrame.fill(false);
    _held.fill(false);
    _pointerEvents.clear();
    _queuedPointers.clear();
    _queuedKeys.clear();
    _queuedStick = _stick = Vector2(0.f);
}

}  // namespace engine
