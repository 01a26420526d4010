/*
 * Records a death from the fighter's name, level and position as they stand at the call.
 */
#include "game/fighters/FighterTrace.h"

#include "engine/core/GameObject.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/Trace.h"

namespace Korvo_Project {

void TraceDeath(const StickMan& fighter) {
    // Checked first, so an unfollowed death builds no event.
    if (!Trace::Enabled("death")) return;
    Trace::Event("death")
        .Add("fighter", fighter.GetGameObject().Name())
        .Add("level", fighter.Level())
        .AddFloorPoint(fighter.GetTransform().Position());
}

}  // namespace Korvo_Project
