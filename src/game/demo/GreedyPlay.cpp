/*
 * Accepts every pickup, so NearestPickup's weighted distance alone decides the goal.
 */
#include "game/demo/GreedyPlay.h"

#include "game/demo/Sight.h"

namespace Korvo_Project {

std::optional<engine::Vector2> GreedyGoal(const Sight& sight) {
    return NearestPickup(sight, [](const SeenPickup&) { return true; });
}

}  // namespace Korvo_Project
