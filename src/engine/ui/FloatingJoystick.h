#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class Fields;
class Image;

// The on-screen stick. Its own rect is the area where a finger may start it
// (usually the whole screen); a press there that no raycast target above it
// takes starts the stick right under the finger. The ring appears where the
// finger went down and the knob follows the finger, at most `radius` canvas
// units from the ring's centre. Both are children of the joystick's object
// and are shown only while the stick is held.
class FloatingJoystick final : public Component {
public:
    static void DescribeFields(Fields<FloatingJoystick>& fields);

    // x right, y up; the knob's offset over the radius, so of length at most
    // 1. While no finger holds the stick, the keys or a controller steer
    // through it (Input::Steering); zero when nothing does.
    Vector2 Direction() const;
    bool IsHeld() const { return _held; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    // The two images the stick is drawn with (children of this object).
    void SetStick(Image* ring, Image* knob);

    void Awake() override;
    void OnDisable() override { Release(); }

private:
    friend class EventSystem;
    void Press(Vector2 screen);
    void Drag(Vector2 screen);
    void Release();
    void CheckStick() const;
    void ShowStick(bool shown);
    void PlaceStick();

    float _radius = 120.f;
    Ref<Image> _ring;
    Ref<Image> _knob;

    bool _held = false;
    Vector2 _start{0.f};   // the finger's first point, in the joystick's own frame
    Vector2 _offset{0.f};  // the knob from the start, clamped to the radius
    Vector2 _direction{0.f};
};

}  // namespace engine
