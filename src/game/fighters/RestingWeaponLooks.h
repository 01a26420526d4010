#pragma once

#include "engine/core/Component.h"

namespace Korvo_Project {

// Keeps the looks of the weapons resting in a match on the floor, in the
// update stage, should anything move one (WeaponLook::FollowResting). One
// walk over the few resting weapons, where each look updating itself would
// have the scene visit every held weapon's look too, switched off, each frame.
class RestingWeaponLooks final : public engine::Component {
public:
    void Update() override;
};

}  // namespace Korvo_Project
