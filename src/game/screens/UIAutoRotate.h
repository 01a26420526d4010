#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Fields;
}

namespace Korvo_Project {

// Spins a screen decoration about the screen axis at a steady speed.
class UIAutoRotate final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<UIAutoRotate>& fields);

    // Degrees per second; negative spins the other way.
    float RotationSpeed() const { return _rotationSpeed; }
    void SetRotationSpeed(float rotationSpeed) { _rotationSpeed = rotationSpeed; }
    // The current angle in degrees; within 0 to 360 as long as one frame turns
    // it less than a full turn.
    float Angle() const { return _rot; }

    void Update() override;

private:
    float _rotationSpeed = 0.f;
    float _rot = 0.f;
};

}  // namespace Korvo_Project
