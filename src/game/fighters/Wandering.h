#pragma once

#include "engine/time/Routine.h"

namespace Korvo_Project {

class StickMan;

// The aimless walk of bots and of the player's fighter behind the lobby:
// turn smoothly to a random heading, wait, turn again, and walk forward
// every frame. Only the timings differ between the two.
struct WanderTimings {
    float maxTurnSeconds;
    float minWaitSeconds;
    float maxWaitSeconds;
};

class Wandering {
public:
    // Turns and walks in one routine resumed every frame: each frame the
    // turn takes its step (when its wait is over), then the walk. Holds its
    // heading while the fighter is out of control or paused; ends when the
    // fighter dies.
    static engine::Routine Co_Wander(StickMan* stickMan, WanderTimings timings);

private:
    static constexpr float MIN_TURN_SECONDS = 0.1f;
};

}  // namespace Korvo_Project
