#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace Korvo_Project {

struct Sight;

// A new player: heads for the nearest meat or weapon on screen and pays the
// fighters no attention. Returns the point to run to, or nothing when there
// is nothing to pick up on screen.
std::optional<engine::Vector2> GreedyGoal(const Sight& sight);

}  // namespace Korvo_Project
