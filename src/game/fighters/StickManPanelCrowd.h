#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace Korvo_Project {

class StickManPanel;

// Keeps a crowd of overhead panels readable. The player's panel is always
// drawn on top and never fades; the others are taken nearest to the player
// first, and a panel fades when its fighter is far from the player or when
// it would lie over a panel already shown, instead of piling up into a
// heap of words. Panels ease toward their alpha, so nothing blinks.
class StickManPanelCrowd {
public:
    struct Member {
        StickManPanel* panel = nullptr;
        engine::Vector3 position{0.f};  // its fighter's, in the world
    };

    static constexpr float HIDDEN_ALPHA = 0.15f;
    // Near and far, in units of the camera's orthographic size (half the
    // height the camera shows), so the rule holds at every zoom.
    static constexpr float FADE_START = 0.7f;
    static constexpr float FADE_END = 1.2f;
    // How much of a panel may lie under one shown before it, and how fast
    // (per second) a panel closes the gap to its alpha.
    static constexpr float MAX_COVERED = 0.25f;
    static constexpr float EASE_RATE = 10.f;

    // Once a frame. `others` may include the dead (their panels are off anyway).
    void Update(StickManPanel& player, engine::Vector3 playerPosition, std::vector<Member>& others,
                float cameraSize, float deltaTime);

    // What the rules ask of a panel this frame, before easing.
    static float TargetAlpha(float distance, float cameraSize, bool covered);

private:
    bool Covered(const engine::UiRect& rect) const;

    std::vector<engine::UiRect> _shown;
};

}  // namespace Korvo_Project
