/*
 * Checks how the engine reacts when component code throws: a ContentError from Update or from a
 * routine stops further callbacks, while another exception is counted and the other objects run
 * on. Each case puts a Probe that fails on its third update or third routine step next to one that
 * never does, runs ten frames, and reads the outcome from ErrorReport and the bystander's
 * counters. ErrorReport is shared static state, so it is reset before and after each case.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "support/EngineFixture.h"

namespace {

// Counts its updates and the steps of a routine; throws from its update on a
// chosen frame, or from its routine's third step.
struct Probe : engine::Component {
    int updates = 0;
    int steps = 0;
    // Compared with an update count that starts at 1, so -1 never matches.
    int throwOnUpdate = -1;
    bool routineThrows = false;
    bool throwContent = true;

    void Start() override { StartRoutine(Co_Count(this)); }
    void Update() override {
        if (++updates == throwOnUpdate) Throw();
    }
    void Throw() const {
        if (throwContent) throw engine::ContentError("content/X.json: field 'y': broken");
        throw std::runtime_error("a plain fault");
    }
    static engine::Routine Co_Count(Probe* probe) {
        for (;;) {
            // A coroutine that has thrown cannot be resumed, so a plain fault here is reported
            // once and the count stays at 3.
            if (++probe->steps == 3 && probe->routineThrows) probe->Throw();
            co_await engine::WaitForNextFrame();
        }
    }
};

class ContentFailureTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::ErrorReport::SetQuiet(true);
    }
};

TEST_F(ContentFailureTest, BrokenContentStopsTheGameWhereverItSurfacesAndOtherFaultsDoNot) {
    struct Case {
        const char* name;
        bool fromRoutine;
        bool content;
    };
    for (const Case c : {Case{"update, content", false, true}, Case{"routine, content", true, true},
                         Case{"update, plain", false, false}, Case{"routine, plain", true, false}}) {
        SCOPED_TRACE(c.name);
        engine::ErrorReport::ResetCount();
        Probe& failing = engine::GameObject::Create("failing")->AddComponent<Probe>();
        Probe& bystander = engine::GameObject::Create("bystander")->AddComponent<Probe>();
        failing.throwContent = c.content;
        failing.routineThrows = c.fromRoutine;
        failing.throwOnUpdate = c.fromRoutine ? -1 : 3;
        Step(engine::Time::kHeadlessDeltaTime, 10);

        EXPECT_EQ(engine::ErrorReport::HasContentFailure(), c.content);
        EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
        if (c.content) {
            EXPECT_EQ(engine::ErrorReport::ContentFailureMessage(), "content/X.json: field 'y': broken");
            // Nothing ran after the failing callback, not even the rest of its frame.
            EXPECT_LE(bystander.updates, 3);
            EXPECT_LE(bystander.steps, 3);
        } else {
            EXPECT_EQ(bystander.updates, 10);
            EXPECT_EQ(bystander.steps, 10);
        }
        engine::Destroy(&failing.GetGameObject());
        engine::Destroy(&bystander.GetGameObject());
        // Clears the recorded failure before the extra frame, in which the two destroyed objects
        // are freed.
        engine::ErrorReport::ResetCount();
        Step();
    }
}

}  // namespace
