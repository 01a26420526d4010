#include "game/screens/UIAutoRotate.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace Korvo_Project {

void UIAutoRotate::DescribeFields(engine::Fields<UIAutoRotate>& fields) {
    fields.Add("_rotationSpeed", &UIAutoRotate::_rotationSpeed);
}

void UIAutoRotate::Update() {
    _rot += engine::Time::DeltaTime() * _rotationSpeed;
    // One wrap per frame is enough at any speed a decoration turns.
    if (_rot < 0.f) {
        _rot += 360.f;
    } else if (_rot > 360.f) {
        _rot -= 360.f;
    }
    GetTransform().SetLocalRotation(engine::Rotation::Euler(0.f, 0.f, _rot));
}

}  // namespace Korvo_Project
