#pragma once

namespace Korvo_Project {

class StickMan;

// The trace line of a fighter's death, the same for the player and the bots:
// who, at which level and where on the floor.
void TraceDeath(const StickMan& fighter);

}  // namespace Korvo_Project
