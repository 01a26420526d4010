#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FighterFixture.h"
#include "engine/platform/Random.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "game/foundation/MathUtility.h"
#include "game/fighters/Wandering.h"

namespace {

using Korvo_Project::StickMan;
using Korvo_Project::WanderTimings;

constexpr WanderTimings kTimings{1.5f, 0.5f, 2.f};

// The walk as two routines, the turn started just before the walk: the
// sequence of steps, random draws and waits the one routine must keep.
struct Routines : engine::Component {
    engine::Routine Co_Turn(StickMan* stickMan) {
        engine::Transform& turning = stickMan->GetTransform();
        while (!stickMan->IsDaed()) {
            if (stickMan->IsLoseCtrl() || stickMan->IsPause()) {
                co_await engine::WaitForNextFrame();
                continue;
            }
            const engine::Vector3 p = engine::Random::InsideUnitSphere();
            const engine::Quaternion target = engine::Rotation::LookRotation({p.x, 0.f, p.z});
            const engine::Quaternion start = turning.Rotation();
            const float duration = Korvo_Project::MathUtility::GetRandomRange(0.1f, kTimings.maxTurnSeconds);
            for (float timer = 0.f; timer < duration && !stickMan->IsLoseCtrl() && !stickMan->IsPause();) {
                timer += engine::Time::DeltaTime();
                turning.SetRotation(engine::Rotation::Nlerp(start, target, std::min(timer / duration, 1.f)));
                co_await engine::WaitForNextFrame();
            }
            co_await engine::WaitForSeconds(
                Korvo_Project::MathUtility::GetRandomRange(kTimings.minWaitSeconds, kTimings.maxWaitSeconds));
        }
    }
    engine::Routine Co_Walk(StickMan* stickMan) {
        while (!stickMan->IsDaed()) {
            stickMan->SetPosition();
            co_await engine::WaitForNextFrame();
        }
    }
    // Draws from the same random source every frame, before or after the walk.
    engine::Routine Co_Draw(std::vector<float>* draws) {
        while (true) {
            draws->push_back(engine::Random::Value());
            co_await engine::WaitForNextFrame();
        }
    }
};

class WanderingTest : public fighters_test::FighterFixture {
protected:
    struct Run {
        std::vector<engine::Vector3> positions;
        std::vector<engine::Quaternion> rotations;
        std::vector<float> draws;
    };

    // A fighter wandering for a few seconds, paused for a while on the way,
    // between two other routines that draw random numbers every frame.
    Run Wander(bool asOneRoutine) {
        Step();  // both runs start after a frame of the same length
        engine::Random::Seed(7);
        StickMan& fighter = Spawn("f", {0, 0, 0});
        auto& routines = engine::GameObject::Create("routines")->AddComponent<Routines>();
        Run run;
        routines.StartRoutine(routines.Co_Draw(&run.draws));
        if (asOneRoutine) {
            routines.StartRoutine(Korvo_Project::Wandering::Co_Wander(&fighter, kTimings));
        } else {
            routines.StartRoutine(routines.Co_Turn(&fighter));
            routines.StartRoutine(routines.Co_Walk(&fighter));
        }
        routines.StartRoutine(routines.Co_Draw(&run.draws));
        for (int frame = 1; frame <= 600; ++frame) {
            if (frame == 100) fighter.SetPause(true);
            if (frame == 170) fighter.SetPause(false);
            Step();
            run.positions.push_back(Owner(fighter).Position());
            run.rotations.push_back(fighter.GetTransform().Rotation());
        }
        engine::Destroy(&Owner(fighter).GetGameObject());
        engine::Destroy(&routines.GetGameObject());
        Step();
        return run;
    }
};

TEST_F(WanderingTest, OneRoutineTurnsWalksAndDrawsExactlyAsTheTurnAndTheWalkDidApart) {
    const Run apart = Wander(false);
    const Run together = Wander(true);
    ASSERT_EQ(apart.positions.size(), together.positions.size());
    for (std::size_t frame = 0; frame < apart.positions.size(); ++frame) {
        ASSERT_EQ(apart.positions[frame], together.positions[frame]) << "frame " << frame + 1;
        ASSERT_EQ(apart.rotations[frame], together.rotations[frame]) << "frame " << frame + 1;
    }
    EXPECT_EQ(apart.draws, together.draws);
    // It did turn, more than once.
    EXPECT_NE(apart.rotations[50], apart.rotations[599]);
}

}  // namespace
