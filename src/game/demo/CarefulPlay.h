#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace Korvo_Project {

struct Sight;

// A careful player: eats and takes weapons better than its own, but leaves
// pickups that a crowd stands around, steps out of crowds, and once low on
// lives keeps away from fighters that are bigger or better armed. Its flights
// stay inside the walls and never end in a corner. Returns the point to run
// to, or nothing when there is nothing to do on screen.
std::optional<engine::Vector2> CarefulGoal(const Sight& sight);

}  // namespace Korvo_Project
