#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Input.h"

namespace engine {

class Button;
class FloatingJoystick;
class Graphic;
class RectTransform;
class Transform;
class UiSystem;

// Turns the frame's pointer events into presses, clicks and joystick moves.
// A press goes to the topmost thing under it across every canvas: the canvas
// with the higher sort order first, then within a tree the later sibling
// and the child over its parent. That is a raycast-target image (its own
// button or the nearest one above it is pressed, if it takes clicks) or the
// area of a joystick (which then starts). So a raycast image above
// everything swallows every tap, whatever its alpha.
//
// A finger that went down on a raycast image that is no button (a fade
// overlay) is swallowed, but not forgotten: while it stays down, the moment
// that image lets it through to a joystick (the fade has ended), the stick
// starts where the finger went down and follows it to where it is now, so a
// swipe begun in the last moments of a fade steers. Buttons are never
// pressed this way: a tap on a button under a fade stays swallowed.
//
// There is one, owned by the UI system and installed as the input's pointer
// listener; tests drive it through engine::Input and a frame step, or call
// OnPointerEvent themselves.
class EventSystem final : public PointerListener {
public:
    struct Hit {
        Graphic* graphic = nullptr;  // a raycast target (an image)
        FloatingJoystick* joystick = nullptr;
        explicit operator bool() const { return graphic || joystick; }
    };

    static EventSystem& Get();
    explicit EventSystem(UiSystem& ui) : _ui(ui) {}

    // What a press at this screen point lands on, against a fresh layout.
    Hit Raycast(Vector2 screen);
    void OnPointerEvent(const PointerEvent& event) override;
    void AfterPointerEvents() override;
    // The button a pointer holds down, or null.
    Button* PressedButton(int pointerId) const;

    // Fingers holding a button or the stick beyond this many at once are ignored.
    static constexpr std::size_t kMaxPointers = 10;

private:
    // A finger that holds something. Its slot frees itself when what it
    // holds is destroyed, so a lost release cannot leak it for good.
    struct Pointer {
        int id = 0;
        Ref<Button> button;
        Ref<FloatingJoystick> joystick;
        // Swallowed: by what, where the finger went down and where it is now.
        bool waiting = false;
        Ref<Graphic> blocker{};
        Vector2 downAt{0.f};
        Vector2 at{0.f};
        bool InUse() const { return button || joystick || waiting; }
    };

    Hit HitChildren(const Transform& node, Vector2 screen) const;
    Hit HitElement(const RectTransform& element, Vector2 screen) const;
    Pointer* Find(int pointerId);
    const Pointer* Find(int pointerId) const;
    void Down(int pointerId, Vector2 screen);
    // Starts the stick under a swallowed finger once nothing covers it any more.
    void StartWaitingStick(Pointer& pointer);
    void Move(Pointer& pointer, Vector2 screen);
    void Up(Pointer& pointer, Vector2 screen);
    // Frees the pointer's slot and lets go of what it held; returns the button it pressed.
    Button* LetGo(Pointer& pointer);

    UiSystem& _ui;
    std::array<Pointer, kMaxPointers> _pointers{};
};

}  // namespace engine
