/*
 * Checks the panel over a fighter's head: life bar, name and level text, and the short bounce of
 * the level label. The panel is built without a fighter and driven directly through its methods,
 * with Init first, as it sets the bar's range. The bounce runs on game time, so the tests advance
 * frames and read the label's scale.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/fighters/StickManPanel.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::StickManPanel;

class StickManPanelTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        panel = engine::AssetStore::Instantiate(engine::AssetStore::Load<StickManPanel>("UI/StickManPanel"),
                                                nullptr);
        ASSERT_NE(panel, nullptr);
        // The widgets are found by child name, so renaming a child in the template breaks this
        // setup.
        root = &panel->GetTransform();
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
    // A cut on an empty bar leaves it at 0 and not below.
    panel->CutHPBar(1.f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
    panel->Respawn(3);
    EXPECT_FLOAT_EQ(bar->Value(), 3.f);
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf());
}

TEST_F(StickManPanelTest, ASingleLifeHidesTheBarForGood) {
    panel->Init(1, 1, "");
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
    EXPECT_EQ(name->Text(), "");
    // Respawn refills the bar but does not show one that Init has hidden, even when it is given
    // more lives.
    panel->Respawn(3);
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
}

TEST_F(StickManPanelTest, ABounceGoesTo1Point2AndBackIn014SecondsAndRestartsOnTheNextLevelUp) {
    // With frames of 0.01 s the peak at 0.07 s falls on the seventh frame; at 1/60 s it would fall
    // between the fourth and the fifth.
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
    // Without the restart this would be 0.12 s into the first bounce, well on its way down and not
    // at the peak.
    RunFor(0.07f, kFrame);
    EXPECT_NEAR(LevelScale(), 1.2f, 1e-3f);
    // The first bounce would have ended 0.09 s after the restart, so a label still enlarged at
    // 0.11 s belongs to the second one.
    RunFor(0.04f, kFrame);
    EXPECT_GT(LevelScale(), 1.05f) << "still bouncing 0.11 s after the restart";
    RunFor(0.03f, kFrame);
    EXPECT_FLOAT_EQ(LevelScale(), 1.f);
}

TEST_F(StickManPanelTest, ReleaseEndsTheBounceWhereItIs) {
    panel->Init(3, 1, "bot");
    panel->SetLevelText(2, true);
    RunFor(0.05f);
    panel->Release();
    // The scale is kept as it stands, not reset to 1, so the value reached is read here and
    // compared later.
    const float frozen = LevelScale();
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(LevelScale(), frozen);
    panel->SetLevelText(3, true);  // nothing left to replay
    RunFor(0.05f);
    EXPECT_FLOAT_EQ(LevelScale(), frozen);
}

}  // namespace
