/*
 * Checks how crowded fighter panels are ordered and faded around the player's own. The fixture
 * sets up an orthographic camera looking down and hangs panels on fighters; Frames then alternates
 * a UI layout pass with a crowd update, since the crowd rules work on laid-out panels. Sort order
 * and crowd alpha are read back from the panels afterwards. The last test needs no scene and
 * checks the distance-to-alpha rule directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/fighters/StickManPanel.h"
#include "game/fighters/StickManPanelCrowd.h"
#include "support/GameFixture.h"

namespace {

using engine::Vector3;
using Korvo_Project::StickManPanel;
using Korvo_Project::StickManPanelCrowd;

constexpr float kCameraSize = 10.f;
constexpr float kFrame = 1.f / 60.f;

// Shipped panels over fighters standing on the floor, seen from straight
// above, laid out as a frame would lay them out before the crowd rules run.
class StickManPanelCrowdTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->GetTransform().SetPosition({0.f, 50.f, 0.f});
        cameraObject->GetTransform().SetRotation(engine::Rotation::Euler(90.f, 0.f, 0.f));
        cameraObject->AddComponent<engine::Camera>().SetOrthographicSize(kCameraSize);
    }

    // The crowd is told positions separately from the panels, so a test has to pass Frames the
    // same position it gave here, or the distance rule and the panel's place on screen would
    // disagree.
    StickManPanel& AddFighter(Vector3 position) {
        engine::GameObject* fighter = engine::GameObject::Create("Fighter");
        fighter->GetTransform().SetPosition(position);
        StickManPanel* panel = engine::AssetStore::Instantiate(
            engine::AssetStore::Load<StickManPanel>("UI/StickManPanel"), &fighter->GetTransform());
        panel->Init(3, 1, "bot");
        return *panel;
    }

    void Frames(StickManPanel& player, Vector3 playerPosition, std::vector<StickManPanelCrowd::Member> others,
                int count) {
        // No engine frame is stepped here: easing gets its time from the kFrame handed to Update,
        // so 60 passes amount to 1 second. Layout comes first in each pass so that the crowd sees
        // current panel rectangles.
        for (int i = 0; i < count; ++i) {
            engine::UiSystem::Get().UpdateLayout(540.f, 960.f);
            crowd.Update(player, playerPosition, others, kCameraSize, kFrame);
        }
    }

    static int SortOrder(const StickManPanel& panel) {
        return panel.GetGameObject().GetComponent<engine::Canvas>()->SortOrder();
    }

    // gtest builds a new fixture object for each test, so easing state kept between frames does
    // not carry over from one test to the next.
    StickManPanelCrowd crowd;
};

TEST_F(StickManPanelCrowdTest, ThePlayersPanelStaysOnTopAndWholeUnderACrowd) {
    const Vector3 here{0.f, 0.f, 0.f};
    StickManPanel& player = AddFighter(here);
    StickManPanel& onThePlayer = AddFighter({0.05f, 0.f, 0.f});
    StickManPanel& onTheBot = AddFighter({0.1f, 0.f, 0.f});
    // The bots are 0.05 and 0.1 units away, at most 0.01 camera sizes, so distance alone would
    // leave both at full alpha. Being covered is what hides them.
    Frames(player, here, {{&onTheBot, {0.1f, 0.f, 0.f}}, {&onThePlayer, {0.05f, 0.f, 0.f}}}, 60);

    ASSERT_TRUE(player.IsPlaced());
    EXPECT_EQ(SortOrder(player), 1);
    EXPECT_EQ(SortOrder(onThePlayer), 0);
    EXPECT_FLOAT_EQ(player.CrowdAlpha(), 1.f);
    // Both bots lie under the player's panel, so both give way to it.
    EXPECT_NEAR(onThePlayer.CrowdAlpha(), StickManPanelCrowd::HIDDEN_ALPHA, 1e-3f);
    EXPECT_NEAR(onTheBot.CrowdAlpha(), StickManPanelCrowd::HIDDEN_ALPHA, 1e-3f);
}

TEST_F(StickManPanelCrowdTest, TheNearerOfTwoHeapedPanelsIsShownAndFarFightersFade) {
    const Vector3 here{0.f, 0.f, -6.f};
    StickManPanel& player = AddFighter(here);
    // With the player at z = -6 and camera size 10, nearer is 6 units off (0.6 sizes), behind
    // about 6.05, apart 5 (0.5 sizes), and far is sqrt(8 * 8 + 14 * 14), about 16.1 units or 1.61
    // sizes. Distance hides far alone; behind is hidden by overlap.
    const Vector3 nearer{0.f, 0.f, 0.f}, behind{0.1f, 0.f, 0.05f}, apart{5.f, 0.f, -6.f}, far{-8.f, 0.f, 8.f};
    StickManPanel& nearerPanel = AddFighter(nearer);
    StickManPanel& behindPanel = AddFighter(behind);
    StickManPanel& apartPanel = AddFighter(apart);
    StickManPanel& farPanel = AddFighter(far);
    // Given farthest first: the rules, not the caller's order, pick who is shown.
    const std::vector<StickManPanelCrowd::Member> others{
        {&farPanel, far}, {&behindPanel, behind}, {&nearerPanel, nearer}, {&apartPanel, apart}};

    Frames(player, here, others, 1);
    const float afterOneFrame = behindPanel.CrowdAlpha();
    EXPECT_GT(afterOneFrame, StickManPanelCrowd::HIDDEN_ALPHA) << "a panel eases out, it does not blink";
    EXPECT_LT(afterOneFrame, 1.f);

    // The same crowd carries on from the first frame, so these updates finish the easing already
    // begun.
    Frames(player, here, others, 60);
    EXPECT_FLOAT_EQ(apartPanel.CrowdAlpha(), 1.f) << "near and clear of the others";
    EXPECT_FLOAT_EQ(nearerPanel.CrowdAlpha(), 1.f) << "0.6 camera sizes off: not fading yet";
    EXPECT_NEAR(behindPanel.CrowdAlpha(), StickManPanelCrowd::HIDDEN_ALPHA, 1e-3f) << "under the nearer one";
    EXPECT_NEAR(farPanel.CrowdAlpha(), StickManPanelCrowd::HIDDEN_ALPHA, 1e-3f) << "beyond 1.2 camera sizes";
}

TEST_F(StickManPanelCrowdTest, FadingWithDistanceHoldsAtEveryZoom) {
    struct Case {
        float distanceInCameraSizes;
        float alpha;
    };
    const float hidden = StickManPanelCrowd::HIDDEN_ALPHA;
    // Alpha is full up to 0.7 sizes, hidden from 1.2, and halfway at (0.7 + 1.2) / 2 = 0.95. At
    // camera size 10 these are 7, 12 and 9.5 units; at size 70 they are 49, 84 and 66.5.
    for (const Case& c : {Case{0.f, 1.f}, Case{0.7f, 1.f}, Case{0.95f, (1.f + hidden) / 2.f},
                          Case{1.2f, hidden}, Case{3.f, hidden}}) {
        for (const float cameraSize : {4.f, 10.f, 70.f}) {
            EXPECT_NEAR(
                StickManPanelCrowd::TargetAlpha(c.distanceInCameraSizes * cameraSize, cameraSize, false),
                c.alpha, 1e-4f)
                << c.distanceInCameraSizes << " camera sizes at size " << cameraSize;
        }
        // Being covered wins over distance: even at distance 0, where an uncovered panel has alpha
        // 1, the result is hidden.
        EXPECT_FLOAT_EQ(StickManPanelCrowd::TargetAlpha(c.distanceInCameraSizes * 10.f, 10.f, true), hidden);
    }
}

}  // namespace
