#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace Korvo_Project {

class MainCamera;
class StickMan;

// The trace's once-a-second look at a running match, for the balance report:
// the player (where, level, lives, rank, weapon), the leader's level, the
// weapons the living bots hold, and how much of the match the player's
// screen shows (meat, closed boxes, other living fighters). `ranked` is the
// ranking just made, leader first; `arena` holds the match's meat, boxes and bots.
void TraceMatchSample(const StickMan& player, const std::vector<StickMan*>& ranked, const MainCamera& camera,
                      const engine::GameObject& arena);

}  // namespace Korvo_Project
