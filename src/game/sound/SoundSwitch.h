#pragma once

#include "engine/core/Component.h"

namespace Korvo_Project {

// One in each scene: brings the player's saved mute back when the scene
// starts, and flips it when the M key goes down.
class SoundSwitch final : public engine::Component {
public:
    void Awake() override;
    void Update() override;
};

}  // namespace Korvo_Project
