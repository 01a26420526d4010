/*
 * Finds what lies under a finger and follows that finger from press to release in one of a fixed
 * set of slots. Down raycasts and fills a slot with a button, a joystick or a waiting entry; Move
 * and Up work on the slot that Find returns, and a pointer without one is ignored.
 * AfterPointerEvents then retries the waiting slots, so it belongs after the frame's events. A
 * button clicks only on release, when a second raycast still leads to it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The button that a press on this object works: its own, or the nearest
// one above it within its canvas.
Button* ButtonAbove(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (Button* button = t->GetGameObject().GetComponent<Button>()) return button;
        const RectTransform* element = RectTransform::Of(*t);
        // Tested after the button lookup, so a button on the canvas object itself is still found.
        if (element && element->GetCanvas()) break;
    }
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Get() { return UiSystem::Get().Events(); }

EventSystem::Hit EventSystem::Raycast(Vector2 screen) {
    // IsPlaced and the element rects read below are results of the last layout, so it is brought
    // up to date before anything is tested.
    _ui.UpdateLayout(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const auto& canvases = _ui.Canvases();
    // Runs backwards because the canvas drawn last lies on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        if (!canvas.IsPlaced()) continue;
        if (const Hit hit = HitElement(canvas.Root(), screen)) return hit;
    }
    return {};
}

EventSystem::Hit EventSystem::HitChildren(const Transform& node, Vector2 screen) const {
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Transform& child = **it;
        if (!child.GetGameObject().ActiveInHierarchy()) continue;
        const RectTransform* element = RectTransform::Of(child);
        // A plain object without a rect cannot be hit, but elements below it can.
        if (!element) {
            if (const Hit hit = HitChildren(child, screen)) return hit;
            continue;
        }
        // An enabled nested canvas is registered with the UI system and gets its own turn in
        // Raycast; searching it here would give it its parent's place in the order.
        if (const Canvas* nested = element->GetCanvas(); nested && nested->Enabled()) continue;
        if (const Hit hit = HitElement(*element, screen)) return hit;
    }
    return {};
}

EventSystem::Hit EventSystem::HitElement(const RectTransform& element, Vector2 screen) const {
    // Children draw over their parent, so they are asked first.
    if (const Hit hit = HitChildren(element.GetTransform(), screen)) return hit;
    FloatingJoystick* joystick = element.Joystick();
    Graphic* graphic = element.GetGraphic();
    const bool catches = graphic && graphic->Enabled() && graphic->IsRaycastTarget();
    const bool starts = joystick && joystick->Enabled();
    if ((!catches && !starts) || !element.ContainsScreenPoint(screen)) return {};
    return {catches ? graphic : nullptr, starts ? joystick : nullptr};
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& pointer : _pointers) {
        // A free slot keeps the id 0, so the id alone could match a real pointer 0.
        if (pointer.InUse() && pointer.id == pointerId) return &pointer;
    }
    return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int pointerId) const {
    return const_cast<EventSystem*>(this)->Find(pointerId);
}

Button* EventSystem::PressedButton(int pointerId) const {
    const Pointer* pointer = Find(pointerId);
    return pointer ? pointer->button.Get() : nullptr;
}

void EventSystem::OnPointerEvent(const PointerEvent& event) {
    Pointer* pointer = Find(event.pointerId);
    switch (event.phase) {
        case PointerEvent::Phase::Down:
            // A down for a pointer we think is down means its up was lost:
            // let go of what it held, without a click.
            if (pointer) LetGo(*pointer);
            Down(event.pointerId, event.position);
            break;
        case PointerEvent::Phase::Move:
            if (pointer) Move(*pointer, event.position);
            break;
        case PointerEvent::Phase::Up:
            if (pointer) Up(*pointer, event.position);
            break;
    }
}

void EventSystem::Down(int pointerId, Vector2 screen) {
    Pointer* free = nullptr;
    for (Pointer& pointer : _pointers) {
        if (!pointer.InUse()) {
            free = &pointer;
            break;
        }
    }
    // With every slot taken the press is dropped, and its later moves and lift find no slot
    // either.
    if (!free) return;
    const Hit hit = Raycast(screen);
    // The graphic is looked at first, so on an element with both an image and a joystick the image
    // takes the press.
    if (hit.graphic) {
        Button* button = ButtonAbove(hit.graphic->GetGameObject());
        // A button that is not interactable matches neither branch: the press is swallowed and
        // does not wait for a joystick.
        if (button && button->IsInteractableInTree()) {
            *free = Pointer{pointerId, button, nullptr};
            button->SetPressed(true);
        } else if (!button) {
            *free = Pointer{pointerId, nullptr, nullptr, true, hit.graphic, screen, screen};
        }
    } else if (hit.joystick && !hit.joystick->IsHeld()) {
        *free = Pointer{pointerId, nullptr, hit.joystick};
        hit.joystick->Press(screen);
    }
}

void EventSystem::Move(Pointer& pointer, Vector2 screen) {
    // Recorded for waiting fingers too; StartWaitingStick later drags the stick to this point.
    pointer.at = screen;
    if (FloatingJoystick* joystick = pointer.joystick.Get()) joystick->Drag(screen);
}

void EventSystem::AfterPointerEvents() {
    for (Pointer& pointer : _pointers) {
        if (pointer.waiting) StartWaitingStick(pointer);
    }
}

void EventSystem::StartWaitingStick(Pointer& pointer) {
    // Nothing to look at again while the image that swallowed it still would.
    const Graphic* blocker = pointer.blocker.Get();
    // While the same blocker still catches taps, this check spares a layout and a raycast every
    // frame.
    if (blocker && blocker->Enabled() && blocker->IsRaycastTarget() && blocker->GetGameObject().ActiveInHierarchy())
        return;
    const Hit hit = Raycast(pointer.downAt);
    // If another graphic now covers the point, it becomes the new blocker and the finger keeps
    // waiting.
    pointer.blocker = hit.graphic;
    if (hit.graphic || !hit.joystick || hit.joystick->IsHeld()) return;
    pointer.waiting = false;
    pointer.joystick = hit.joystick;
    // Press must come first, as it sets the start and zeroes the offset. A finger that went down
    // at x 500 and is now at x 560 starts with the stick already pushed 60 pixels to the right.
    hit.joystick->Press(pointer.downAt);
    hit.joystick->Drag(pointer.at);
}

Button* EventSystem::LetGo(Pointer& pointer) {
    // Both pointers are copied out first, because clearing the slot drops its references.
    Button* button = pointer.button.Get();
    FloatingJoystick* joystick = pointer.joystick.Get();
    pointer = Pointer{};
    if (joystick) joystick->Release();
    if (button) button->SetPressed(false);
    return button;
}

void EventSystem::Up(Pointer& pointer, Vector2 screen) {
    // Letting go before the checks below unpresses the button even when no click follows.
    Button* button = LetGo(pointer);
    if (!button) return;
    const Hit hit = Raycast(screen);
    // Lifting elsewhere cancels the click, while sliding off and back does not, since Move never
    // looks at buttons. Interactability is asked again because it may have changed during the
    // press.
    if (hit.graphic && ButtonAbove(hit.graphic->GetGameObject()) == button &&
        button->IsInteractableInTree()) {
        button->Click();
    }
}

}  // namespace engine
