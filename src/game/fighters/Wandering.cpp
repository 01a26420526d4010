/*
 * Drives a fighter's aimless walk with two routines that run until it is dead: one turns it to
 * random headings with waits in between, the other steps it every frame.
 */
#include "game/fighters/Wandering.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/MathUtility.h"

namespace Korvo_Project {

engine::Routine Wandering::Co_ChangeDir(StickMan* stickMan, WanderTimings timings) {
    engine::Transform& turning = stickMan->GetTransform();
    while (!stickMan->IsDaed()) {
        if (stickMan->IsLoseCtrl() || stickMan->IsPause()) {
            // Without this wait the continue would spin forever inside a single frame.
            co_await engine::WaitForNextFrame();
            continue;
        }
        // The ball is symmetric about the vertical: the heading is uniform.
        const engine::Vector3 p = engine::Random::InsideUnitSphere();
        const engine::Quaternion target = engine::Rotation::LookRotation({p.x, 0.f, p.z});
        const engine::Quaternion start = turning.Rotation();
        const float duration = MathUtility::GetRandomRange(MIN_TURN_SECONDS, timings.maxTurnSeconds);
        // Losing control or pausing cuts the turn short at the heading reached. The wait below
        // still runs, and the next turn starts from there with a new target.
        for (float timer = 0.f; timer < duration && !stickMan->IsLoseCtrl() && !stickMan->IsPause();) {
            timer += engine::Time::DeltaTime();
            // The timer can pass the duration on the last step; the cap makes that step end on the
            // target.
            turning.SetRotation(engine::Rotation::Nlerp(start, target, std::min(timer / duration, 1.f)));
            co_await engine::WaitForNextFrame();
        }
        co_await engine::WaitForSeconds(
            MathUtility::GetRandomRange(timings.minWaitSeconds, timings.maxWaitSeconds));
    }
}

engine::Routine Wandering::Co_Movemnet(StickMan* stickMan) {
    while (!stickMan->IsDaed()) {
        stickMan->SetPosition();
        co_await engine::WaitForNextFrame();
    }
}

}  // namespace Korvo_Project
