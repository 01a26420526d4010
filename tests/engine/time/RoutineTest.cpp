#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string> g_log;

class Owner : public engine::Component {
public:
    // The tag is taken by value so that it lives in the coroutine's frame; a reference to a
    // temporary would dangle after the first wait. With steps = 2 it writes 0 at the start, 1 a
    // frame later and ".end" a frame after that; with 0 it ends without waiting.
    engine::Routine Co_Steps(std::string tag, int steps) {
        for (int i = 0; i < steps; ++i) {
            g_log.push_back(tag + std::to_string(i));
            co_await engine::WaitForNextFrame();
        }
        g_log.push_back(tag + ".end");
    }

    engine::Routine Co_Wait(float seconds) {
        g_log.push_back("wait.begin@" + std::to_string(engine::Time::FrameCount()));
        co_await engine::WaitForSeconds(seconds);
        g_log.push_back("wait.end@" + std::to_string(engine::Time::FrameCount()));
    }

    engine::Routine Co_StopSelf() {
        // StartRoutine returns the handle only after the first step, so selfHandle is not yet set
        // while that step runs.
        co_await engine::WaitForNextFrame();  // the handle is known from here on
        g_log.push_back("self.before");
        StopRoutine(selfHandle);
        g_log.push_back("self.after");  // the step finishes; the routine ends at its wait
        co_await engine::WaitForNextFrame();
        g_log.push_back("self.never");
    }

    // Sleeps, then logs each frame it runs; stops `victim` when it first wakes.
    engine::Routine Co_SleepThenLog(std::string tag, float seconds, int frames, engine::RoutineHandle* victim) {
        if (seconds >= 0.f) {
            co_await engine::WaitForSeconds(seconds);
        } else {
            co_await engine::WaitForNextFrame();
        }
        if (victim) StopRoutine(*victim);
        for (int i = 0; i < frames; ++i) {
            g_log.push_back(tag + "@" + std::to_string(engine::Time::FrameCount()));
            co_await engine::WaitForNextFrame();
        }
    }

    // Starts a child during its own first step, then steps every frame.
    engine::Routine Co_Parent(int frames) {
        StartRoutine(Co_SleepThenLog("child", -1.f, frames, nullptr));
        for (int i = 0; i < frames; ++i) {
            co_await engine::WaitForNextFrame();
            g_log.push_back("parent@" + std::to_string(engine::Time::FrameCount()));
        }
    }

    engine::RoutineHandle selfHandle;
};

class RoutineTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_log.clear();
        object = engine::GameObject::Create("owner");
        owner = &object->AddComponent<Owner>();
    }
    engine::GameObject* object = nullptr;
    Owner* owner = nullptr;
};

TEST_F(RoutineTest, TheFirstStepRunsInsideStartRoutine) {
    owner->StartRoutine(owner->Co_Steps("a", 2));
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0"}));
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0", "a1"}));
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0", "a1", "a.end"}));
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyStarted) {
    // "b" goes first so that an order by name could not pass for the order of starting.
    owner->StartRoutine(owner->Co_Steps("b", 1));
    owner->StartRoutine(owner->Co_Steps("a", 1));
    g_log.clear();
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.end", "a.end"}));
}

// Routines waiting for the next frame and routines whose waits for seconds
// end in this frame run in one sequence, in the order they were started,
// however long each slept and whoever started whom.
TEST_F(RoutineTest, DueRoutinesRunInStartOrderWhateverTheyWaitedFor) {
    constexpr float kFrame = 1.f / 60.f;
    owner->StartRoutine(owner->Co_SleepThenLog("a", 2 * kFrame, 2, nullptr));
    owner->StartRoutine(owner->Co_SleepThenLog("b", -1.f, 3, nullptr));
    owner->StartRoutine(owner->Co_SleepThenLog("c", 0.f, 3, nullptr));
    owner->StartRoutine(owner->Co_Parent(2));
    owner->StartRoutine(owner->Co_SleepThenLog("d", 2 * kFrame, 1, nullptr));
    owner->StartRoutine(owner->Co_SleepThenLog("e", std::nanf(""), 1, nullptr));
    Step(kFrame, 3);
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "b@1", "c@1", "parent@1", "child@1", "e@1",                      //
                         "a@2", "b@2", "c@2", "parent@2", "child@2", "d@2",  // a and d woke in their places
                         "a@3", "b@3", "c@3",                                              //
                     }));
}

// Whatever a routine stops in its step, the stopped routine never runs
// again, even when it is due later in the same frame, and a slot given to a
// new routine carries nothing of the old one's wait.
TEST_F(RoutineTest, ARoutineStoppedByAnotherInTheSameFrameDoesNotRun) {
    constexpr float kFrame = 1.f / 60.f;
    engine::RoutineHandle asleep;
    engine::RoutineHandle awake;
    owner->StartRoutine(owner->Co_SleepThenLog("stopper1", kFrame, 1, &asleep));
    owner->StartRoutine(owner->Co_SleepThenLog("stopper2", -1.f, 1, &awake));
    asleep = owner->StartRoutine(owner->Co_SleepThenLog("asleep", kFrame, 5, nullptr));
    awake = owner->StartRoutine(owner->Co_SleepThenLog("awake", -1.f, 5, nullptr));
    // Its slot is taken again by a routine sleeping far longer.
    const engine::RoutineHandle brief = owner->StartRoutine(owner->Co_SleepThenLog("brief", kFrame, 1, nullptr));
    owner->StopRoutine(brief);
    owner->StartRoutine(owner->Co_SleepThenLog("long", 10 * kFrame, 1, nullptr));
    Step(kFrame, 3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"stopper1@1", "stopper2@1"}));
    EXPECT_FALSE(engine::RoutineScheduler::Get().IsRunning(asleep));
    EXPECT_FALSE(engine::RoutineScheduler::Get().IsRunning(awake));
    Step(kFrame, 8);
    EXPECT_EQ(g_log.back(), "long@10");
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitsResumeOnTheFirstFrameWithEnoughDeltaTimeSinceTheWaitBegan) {
    struct Case {
        float seconds;
        std::vector<float> deltas;
        int framesUntilResume;
    };
    // The sums show the frame: 0.3, 0.4, 0.7 passes 0.5 on the third, and six thirds reach 2 on
    // the sixth. The frames left over in the first and last case let a late resume show up as a
    // wrong count instead of a wait that never ends.
    const std::vector<Case> cases = {
        {0.5f, std::vector<float>(40, 1.f / 60.f), 30},  // thirty frames at 60 fps
        {0.5f, {0.3f, 0.1f, 0.3f}, 3},                   // uneven frames: resumes once 0.7 s have passed
        {0.5f, {0.5f}, 1},
        {0.f, {0.01f}, 1},                               // a zero wait still lasts one frame
        {2.f, {1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 1.f}, 6},
    };
    for (const Case& c : cases) {
        g_log.clear();
        owner->StartRoutine(owner->Co_Wait(c.seconds));
        int frames = 0;
        for (float delta : c.deltas) {
            Step(delta);
            ++frames;
            if (g_log.size() == 2) break;
        }
        ASSERT_EQ(g_log.size(), 2u) << c.seconds;
        EXPECT_EQ(frames, c.framesUntilResume) << "wait of " << c.seconds;
    }
}

TEST_F(RoutineTest, StoppingEndsTheRoutineAndStoppingAgainOrAnUnknownHandleDoesNothing) {
    const engine::RoutineHandle handle = owner->StartRoutine(owner->Co_Steps("a", 5));
    owner->StopRoutine(handle);
    owner->StopRoutine(handle);
    owner->StopRoutine(engine::RoutineHandle{});
    owner->StopRoutine(engine::RoutineHandle{9999, 3});
    Step(1.f / 60.f, 3);
    // No "a.end": a stopped routine does not run the rest of its body.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0"}));
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, AHandleOfAnEndedRoutineNeverStopsALaterOne) {
    // With zero steps this routine ends inside StartRoutine, so its handle is out of date before
    // the second one starts.
    const engine::RoutineHandle first = owner->StartRoutine(owner->Co_Steps("a", 0));
    const engine::RoutineHandle second = owner->StartRoutine(owner->Co_Steps("b", 2));
    owner->StopRoutine(first);  // its slot may now serve the second routine
    Step(1.f / 60.f, 2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.end", "b0", "b1", "b.end"}));
    EXPECT_FALSE(engine::RoutineScheduler::Get().IsRunning(second));
}

TEST_F(RoutineTest, ARoutineThatStopsItselfFinishesItsStepAndEndsAtItsWait) {
    owner->selfHandle = owner->StartRoutine(owner->Co_StopSelf());
    // The second frame would write "self.never" if the routine had survived its wait.
    Step(1.f / 60.f, 2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"self.before", "self.after"}));
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, SwitchingAParentOffEndsTheRoutineAndFreesItsFrame) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    object->GetTransform().SetParent(&parent->GetTransform());
    owner->StartRoutine(owner->Co_Steps("a", 10));
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 1u);
    // Only the parent is switched off, and the count drops at once, before any Step.
    parent->SetActive(false);
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
    parent->SetActive(true);  // switching on again does not bring the routine back
    Step(1.f / 60.f, 3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAtOnce) {
    owner->StartRoutine(owner->Co_Steps("a", 10));
    engine::Destroy(object);
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0"}));
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    object->SetActive(false);
    // The handle is false, and even the first step, which normally runs at once, has written
    // nothing.
    EXPECT_FALSE(owner->StartRoutine(owner->Co_Steps("a", 1)));
    EXPECT_TRUE(g_log.empty());
}

}  // namespace
