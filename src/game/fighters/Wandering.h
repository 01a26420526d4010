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
    // Ends when the fighter dies; holds still while it is out of control or paused.
    static engine::Routine Co_ChangeDir(StickMan* stickMan, WanderTimings timings);
    // Ends when the fighter dies.
    static engine::Routine Co_Movemnet(StickMan* stickMan);

private:
    static constexpr float MIN_TURN_SECONDS = 0.1f;
};

}  // namespace Korvo_Project
