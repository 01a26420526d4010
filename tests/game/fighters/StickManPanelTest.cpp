/*
 * Tests a single fighter panel: its life bar, name, level bounce and the trail that follows the
 * bar after a hit. The fixture instantiates the shipped panel asset and reads results from its
 * child widgets, while the tests call the panel and then step frames. The trail is checked against
 * ReferenceTrail, a component that reads the panel's own bar and is given the same hits, so both
 * run on one clock towards one target.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/fighters/StickManPanel.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::StickManPanel;

// The trail as a routine that waits out the hold and then steps every frame:
// the clock and sums the panel's trail keeps, frame for frame.
struct ReferenceTrail : engine::Component {
    // The starting value is taken after the hold, and the bar is read anew each frame, so its
    // current value is the target. With from = 5 and the bar at 4, an age of 0.175 gives 5 + (4 -
    // 5) * 0.5 = 4.5.
    engine::Routine Co_Drain() {
        co_await engine::WaitForSeconds(0.3f);
        const float from = value;
        // The first pass has age 0 and writes from unchanged. Age is summed frame by frame, and
        // that matters: the comparison is exact, so another way of measuring it could differ in
        // the last bits.
        for (float age = 0.f; age < 0.35f; age += engine::Time::DeltaTime()) {
            value = from + (bar->Value() - from) * (age / 0.35f);
            co_await engine::WaitForNextFrame();
        }
        // The loop ends at the first age of 0.35 or more without writing a value for it, so the
        // end value is set outright.
        value = bar->Value();
    }
    // The running drain is stopped first, or two routines would both write value. The value itself
    // is kept: a hit while it stands at 4.5 holds it there for another 0.3 s and drains from 4.5.
    void Cut() {
        StopRoutine(drainCo);
        drainCo = StartRoutine(Co_Drain());
    }
    // Both hit in the next frame's update, before its routines, as hits
    // from the physics stage land.
    void Update() override {
        if (!hitsNextFrame) return;
        hitsNextFrame->CutHPBar(1.f);
        Cut();
        // Cleared so that the hit lands once and not again in each later frame.
        hitsNextFrame = nullptr;
    }
    StickManPanel* hitsNextFrame = nullptr;
    const engine::Slider* bar = nullptr;
    float value = 0.f;
    engine::RoutineHandle drainCo;
};

class StickManPanelTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        panel = engine::AssetStore::Instantiate(engine::AssetStore::Load<StickManPanel>("UI/StickManPanel"),
                                                nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // panel.
        ASSERT_NE(panel, nullptr);
        root = &panel->GetTransform();
        // The children are looked up by their names in the asset, so renaming one there needs the
        // same change here.
        bar = root->Find("HPBar")->GetGameObject().GetComponent<engine::Slider>();
        name = root->Find("Name")->GetGameObject().GetComponent<engine::TextLabel>();
        level = root->Find("Level")->GetGameObject().GetComponent<engine::TextLabel>();
    }
    float LevelScale() const { return level->GetTransform().LocalScale().x; }

    StickManPanel* panel = nullptr;
    engine::Transform* root = nullptr;
    engine::Slider* bar = nullptr;
    engine::TextLabel* name = nullptr;
    engine::TextLabel* level = nullptr;
};

TEST_F(StickManPanelTest, InitShowsAFullBarTheNameAndTheLevelWithoutABounce) {
    panel->Init(3, 1, "player");
    EXPECT_FLOAT_EQ(bar->MinValue(), 0.f);
    EXPECT_FLOAT_EQ(bar->MaxValue(), 3.f);
    EXPECT_FLOAT_EQ(bar->Value(), 3.f);
    EXPECT_EQ(name->Text(), "player");
    EXPECT_EQ(level->Text(), "Lv.1");
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(LevelScale(), 1.f);

    for (int i = 0; i < 3; ++i) panel->CutHPBar(1.f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
    // A fourth cut on a bar of 3 leaves the value at 0 instead of taking it to -1.
    panel->CutHPBar(1.f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
    panel->Respawn(3);
    EXPECT_FLOAT_EQ(bar->Value(), 3.f);
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf());
}

// Visibility is settled by the life count given to Init; a later Respawn with 3 lives does not
// bring the bar back.
TEST_F(StickManPanelTest, ASingleLifeHidesTheBarForGood) {
    panel->Init(1, 1, "");
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
    EXPECT_EQ(name->Text(), "");
    panel->Respawn(3);
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
}

TEST_F(StickManPanelTest, ABounceGoesTo1Point2AndBackIn014SecondsAndRestartsOnTheNextLevelUp) {
    // At 0.01 s a frame the peak at 0.07 s falls on the 7th frame and the end at 0.14 s on the
    // 14th, so both can be sampled on a whole frame.
    constexpr float kFrame = 0.01f;
    panel->Init(3, 1, "bot");
    panel->SetLevelText(12, false);
    EXPECT_EQ(level->Text(), "Lv.12");
    Step(kFrame);
    EXPECT_FLOAT_EQ(LevelScale(), 1.f);

    panel->SetLevelText(13, true);
    EXPECT_EQ(level->Text(), "Lv.13");
    RunFor(0.07f, kFrame);
    EXPECT_NEAR(LevelScale(), 1.2f, 1e-3f);
    RunFor(0.07f, kFrame);
    EXPECT_FLOAT_EQ(LevelScale(), 1.f);

    // A second level-up 0.05 s into a bounce starts it over.
    panel->SetLevelText(14, true);
    RunFor(0.05f, kFrame);
    panel->SetLevelText(15, true);
    // Without a restart the first bounce would be 0.12 s old after this and well past its peak.
    RunFor(0.07f, kFrame);
    EXPECT_NEAR(LevelScale(), 1.2f, 1e-3f);
    RunFor(0.04f, kFrame);
    // A bounce that had not restarted would be 0.05 + 0.11 = 0.16 s old here, beyond its 0.14 s,
    // with the scale back at 1.
    EXPECT_GT(LevelScale(), 1.05f) << "still bouncing 0.11 s after the restart";
    RunFor(0.03f, kFrame);
    EXPECT_FLOAT_EQ(LevelScale(), 1.f);
}

TEST_F(StickManPanelTest, ReleaseEndsTheBounceWhereItIs) {
    panel->Init(3, 1, "bot");
    panel->SetLevelText(2, true);
    RunFor(0.05f);
    panel->Release();
    const float frozen = LevelScale();
    // This is longer than a whole 0.14 s bounce, so one still running would have gone back to 1 by
    // the end of it.
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(LevelScale(), frozen);
    panel->SetLevelText(3, true);  // nothing left to replay
    RunFor(0.05f);
    EXPECT_FLOAT_EQ(LevelScale(), frozen);
}

// Whatever happens while a trail holds or drains (another hit, the panel
// switched off, a respawn), every frame it shows what the routine it once was
// would have shown.
TEST_F(StickManPanelTest, EveryFrameOfATrailIsThatOfARoutine) {
    engine::Slider* trail = root->Find("HPBar/Trail")->GetGameObject().GetComponent<engine::Slider>();
    ASSERT_NE(trail, nullptr);
    enum class Event { None, Hit, HitInAFrame, Off, Respawn };
    struct Case {
        const char* name;
        int at;  // frame of the second event
        Event event;
    };
    const Case cases[] = {
        {"one hit", 0, Event::None},
        {"hit again while it holds", 10, Event::Hit},
        {"hit again while it drains", 25, Event::Hit},
        {"hit again inside a frame", 25, Event::HitInAFrame},
        {"switched off while it drains", 25, Event::Off},
        {"respawned while it drains", 25, Event::Respawn},
    };
    for (const Case& c : cases) {
        // The cases share one panel and one of them switches it off, so each turns it on again
        // before Init.
        panel->GetGameObject().SetActive(true);
        panel->Init(5, 1, "bot");
        auto& reference = engine::GameObject::Create("reference")->AddComponent<ReferenceTrail>();
        reference.bar = bar;
        reference.value = trail->Value();
        panel->CutHPBar(1.f);
        reference.Cut();
        // Frames count from 1, so the case with at = 0 has no second event.
        for (int frame = 1; frame <= 80; ++frame) {
            if (frame == c.at) {
                switch (c.event) {
                    case Event::Hit:
                        panel->CutHPBar(1.f);
                        reference.Cut();
                        break;
                    // Only noted here; the hit lands in the reference's Update during the Step
                    // below.
                    case Event::HitInAFrame: reference.hitsNextFrame = panel; break;
                    case Event::Off:
                        panel->GetGameObject().SetActive(false);
                        // Switching the panel off freezes its trail, so the reference stops too
                        // and its value is left where it is.
                        reference.StopRoutine(reference.drainCo);
                        break;
                    case Event::Respawn:
                        panel->Respawn(5);
                        reference.StopRoutine(reference.drainCo);
                        // A respawn refills the trail at once, with neither hold nor drain.
                        reference.value = 5.f;
                        break;
                    case Event::None: break;
                }
            }
            Step();
            EXPECT_EQ(trail->Value(), reference.value) << c.name << " frame " << frame;
        }
        EXPECT_FALSE(panel->IsTrailPlaying()) << c.name;
        // Removed so that its Update and routine do not run on into the next case.
        engine::Destroy(&reference.GetGameObject());
    }
}

}  // namespace
