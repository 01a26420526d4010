/*
 * Follows the reward screen from its pop-ins through the tap and the fade to the callback. Waiting
 * times are built from the game's own durations, so the tests keep up when those change. The fade
 * overlay does not exist until a tap is accepted, and the tests use its presence to tell whether
 * the button was listening.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/UiGroup.h"
#include "game/foundation/ObjectUtility.h"
#include "game/screens/ResultRewardView.h"

namespace {

using Korvo_Project::FadeView;
using Korvo_Project::ResultRewardView;

constexpr float kPop = ResultRewardView::POP_IN_DURATION;
constexpr float kFade = FadeView::FADE_DURATION;
constexpr float kFrame = engine::Time::kHeadlessDeltaTime;

// The match state clones the view under its owner and shows it once.
class ResultRewardViewTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        owner = engine::GameObject::Create("GameFlowManager");
        view = Korvo_Project::ObjectUtility::LoadAndInstantiate<ResultRewardView>("UI/ResultRewardView",
                                                                                 &owner->GetTransform());
    }
    engine::Transform& Title() const { return *view->GetTransform().Find("Title"); }
    engine::Transform& ButtonObject() const { return *view->GetTransform().Find("TapToContinue"); }
    engine::Button& Button() const { return *ButtonObject().GetGameObject().GetComponent<engine::Button>(); }
    engine::UiGroup& Group() const { return *view->GetGameObject().GetComponent<engine::UiGroup>(); }

    engine::GameObject* owner = nullptr;
    ResultRewardView* view = nullptr;
};

TEST_F(ResultRewardViewTest, TitleThenButtonPopInAndOnlyThenDoesATapLeadThroughTheFade) {
    int done = 0;
    view->Show([&done] { ++done; });
    EXPECT_EQ(Title().LocalScale(), engine::Vector3(0.f));
    EXPECT_EQ(ButtonObject().LocalScale(), engine::Vector3(0.f));

    RunFor(kPop);
    EXPECT_EQ(Title().LocalScale(), engine::Vector3(1.f));
    EXPECT_EQ(ButtonObject().LocalScale(), engine::Vector3(0.f));
    // Stops three frames before the button's pop ends, at two pop lengths after Show().
    RunFor(kPop - 3 * kFrame);
    // OutBack overshoots on its way in: the button is already full size, but not listening.
    EXPECT_GT(ButtonObject().LocalScale().x, 1.f);
    Tap(Button());
    // No overlay means the tap started nothing.
    EXPECT_EQ(FindFadeView(), nullptr);
    RunFor(3 * kFrame);
    EXPECT_EQ(ButtonObject().LocalScale(), engine::Vector3(1.f));

    // Read before the tap's own frame, so that frame counts towards the fade's length.
    const double tapped = engine::Time::Now();
    Tap(Button());
    ASSERT_NE(FindFadeView(), nullptr);
    EXPECT_TRUE(FindFadeView()->IsFading());
    RunFor(kFade / 2);
    Tap(Button());  // swallowed by the overlay
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Group().Alpha(), 1.f);
    // Steps singly so that the clock is read on the very frame the callback runs; the limit of 120
    // frames makes a missing callback fail instead of hanging.
    for (int frame = 0; frame < 120 && done == 0; ++frame) Step();
    EXPECT_NEAR(engine::Time::Now() - tapped, kFade, 1e-3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Group().Alpha(), 0.f);
    EXPECT_FALSE(Group().Interactable());
    EXPECT_EQ(FadeAlpha(), 1.f);

    // Hidden, it takes no more taps even while the match has not destroyed it yet.
    Tap(Button());
    RunFor(kFade * 2);
    EXPECT_EQ(done, 1);
}

TEST_F(ResultRewardViewTest, WithoutACallbackItStillHidesAfterTheFade) {
    view->Show(nullptr);
    RunFor(2 * kPop);
    Tap(Button());
    RunFor(kFade);
    EXPECT_EQ(Group().Alpha(), 0.f);
    EXPECT_FALSE(Group().Interactable());
}

TEST_F(ResultRewardViewTest, AViewDestroyedDuringTheFadeNeverCallsBack) {
    int done = 0;
    view->Show([&done] { ++done; });
    RunFor(2 * kPop);
    Tap(Button());
    RunFor(kFade / 2);
    // The view is a child of the owner and goes with it. The overlay is a root of the scene, so it
    // survives and still fades to full, while the callback must stay silent.
    engine::Destroy(owner);
    RunFor(kFade);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(FadeAlpha(), 1.f);
}

}  // namespace
