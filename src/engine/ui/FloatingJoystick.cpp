/*
 * Turns a held finger into a direction and moves the ring and knob to match. The event system
 * calls Press, then Drag as the finger moves, then Release. Screen points are converted to the
 * joystick's own frame, so offsets and radius share its units whatever the screen's scale. While
 * _held is false, Direction passes on Input::Steering instead.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FloatingJoystick::DescribeFields(Fields<FloatingJoystick>& fields) {
    fields.Add("radius", &FloatingJoystick::_radius)
        .Add("ring", &FloatingJoystick::_ring)
        .Add("knob", &FloatingJoystick::_knob);
}

Vector2 FloatingJoystick::Direction() const { return _held ? _direction : Input::Steering(); }

void FloatingJoystick::Awake() {
    RectTransform::Require(GetGameObject());
    CheckStick();
    ShowStick(false);
}

void FloatingJoystick::SetStick(Image* ring, Image* knob) {
    _ring = ring;
    _knob = knob;
    CheckStick();
    // Images swapped in during a hold appear at once, at the current offset.
    ShowStick(_held);
    if (_held) PlaceStick();
}

void FloatingJoystick::CheckStick() const {
    // They are placed in the joystick's own frame.
    for (const Ref<Image>& part : {_ring, _knob}) {
        if (part && part->GetTransform().Parent() != &GetTransform()) {
            ErrorReport::Warning("joystick '" + GetGameObject().Name() +
                                 "': its ring and knob must be its children");
        }
    }
}

void FloatingJoystick::Press(Vector2 screen) {
    const RectTransform* area = RectTransform::Of(GetTransform());
    // If the point cannot be converted the stick stays unheld, and Drag then ignores the finger's
    // moves.
    if (!area || !area->ScreenToLocal(screen, _start)) return;
    _held = true;
    _offset = Vector2(0.f);
    _direction = Vector2(0.f);
    ShowStick(true);
    PlaceStick();
}

void FloatingJoystick::Drag(Vector2 screen) {
    const RectTransform* area = RectTransform::Of(GetTransform());
    Vector2 local;
    if (!_held || !area || !area->ScreenToLocal(screen, local)) return;
    const Vector2 offset = local - _start;
    const float length = glm::length(offset);
    // The floor keeps a zero or negative radius from being divided by.
    const float radius = std::max(_radius, 1e-3f);
    // With radius 120, an offset of (240, 0) is cut to (120, 0) and gives direction (1, 0), while
    // (60, 0) stays and gives (0.5, 0).
    _offset = length > radius ? offset * (radius / length) : offset;
    _direction = _offset / radius;
    PlaceStick();
}

void FloatingJoystick::Release() {
    _held = false;
    _offset = Vector2(0.f);
    _direction = Vector2(0.f);
    ShowStick(false);
}

void FloatingJoystick::ShowStick(bool shown) {
    if (_ring) _ring->GetGameObject().SetActive(shown);
    if (_knob) _knob->GetGameObject().SetActive(shown);
}

void FloatingJoystick::PlaceStick() {
    const RectTransform* area = RectTransform::Of(GetTransform());
    if (!area) return;
    // The area's rect is passed as the parent rect, which is right only for direct children;
    // CheckStick warns about others.
    if (_ring) RectTransform::Require(_ring->GetGameObject()).PlacePivotAt(_start, area->Rect());
    if (_knob) RectTransform::Require(_knob->GetGameObject()).PlacePivotAt(_start + _offset, area->Rect());
}

}  // namespace engine
