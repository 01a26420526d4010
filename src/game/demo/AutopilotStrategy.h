#pragma once

namespace Korvo_Project {

// How the autopilot plays a match. Both ways see only what the player's
// camera shows.
enum class AutopilotStrategy {
    // Eats and takes better weapons, but keeps out of crowds and, when low on
    // lives, away from fighters that are bigger or better armed.
    Careful,
    // Runs for the nearest meat or weapon and pays the fighters no attention.
    Greedy,
};

}  // namespace Korvo_Project
