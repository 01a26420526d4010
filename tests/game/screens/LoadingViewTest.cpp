/*
 * Runs the loading screen as scene 0 and follows its start-up: the frame rate is set during the
 * load, while analytics and the fade overlay wait for the first frame. The start button pulses
 * meanwhile but reacts to taps only after the fade from black. A tap then stops the pulse, fades
 * to black and loads scene 1, with the overlay still covering the screen.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "engine/time/Time.h"
#include "game/screens/LoadingView.h"

namespace {

using Korvo_Project::FadeView;
using Korvo_Project::LoadingView;

constexpr float kFade = FadeView::FADE_DURATION;

// Scene 0 is the real loading screen; scene 1 a marker the test can find.
class LoadingViewTest : public screens_test::ScreenFixture {
protected:
    // Analytics, the frame rate and the scene table are global, so each test sets them to a known
    // start. The rate of -1 differs from the 60 the view sets, which makes that change visible.
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Analytics::Reset();
        engine::Time::SetTargetFrameRate(-1);
        engine::SceneManager::Register(0, LoadingView::BuildScene);
        engine::SceneManager::Register(1, [] { engine::GameObject::Create("Game Scene"); });
    }
    void TearDown() override {
        engine::Analytics::Reset();
        ScreenFixture::TearDown();
    }

    // Searches the active scene on each call and gives null when the view is not there, so a test
    // can also check that the loading scene is gone.
    static LoadingView* FindView() {
        engine::GameObject* root = engine::Scene::Active().Find("LoadingView");
        return root ? root->GetComponent<LoadingView>() : nullptr;
    }
    // Dereferences every step without a check, so call it only while the loading scene is active.
    static engine::Button& StartButton() {
        return *FindView()->GetTransform().Find("Start")->GetGameObject().GetComponent<engine::Button>();
    }
    static float ButtonScale() { return StartButton().GetTransform().LocalScale().x; }
};

TEST_F(LoadingViewTest, ItSetsTheFrameRateAtOnceAndStartsAnalyticsOnceOnItsFirstFrame) {
    engine::SceneManager::LoadScene(0);
    ASSERT_NE(FindView(), nullptr);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_FALSE(engine::Analytics::IsInitialised());
    EXPECT_EQ(FindFadeView(), nullptr);

    Step();
    EXPECT_TRUE(engine::Analytics::IsInitialised());
    EXPECT_EQ(engine::Analytics::PendingRecords().size(), 1u);
    ASSERT_NE(FindFadeView(), nullptr);

    // Opening the loading screen again in the same run records nothing new.
    engine::SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(engine::Analytics::PendingRecords().size(), 1u);
    // The overlay outlives the load, so the new view has to use the one that is already there.
    EXPECT_EQ(CountRoots("FadeView"), 1);
}

TEST_F(LoadingViewTest, TheButtonPulsesAndWaitsForTheScreenToClear) {
    engine::SceneManager::LoadScene(0);
    Step();
    // Step has already run one frame, so one frame is taken off to land on the end of a pulse,
    // where the button is largest.
    RunFor(LoadingView::PULSE_DURATION - engine::Time::kHeadlessDeltaTime);
    EXPECT_NEAR(ButtonScale(), LoadingView::PULSE_SCALE, 1e-3f);

    // Still fading in: the overlay swallows the tap, and the button has no listener yet.
    ASSERT_TRUE(FindFadeView()->IsFading());
    Tap(StartButton());
    // With the overlay out of the way the tap reaches the button, which does nothing yet.
    FindFadeView()->FadeImage().SetRaycastTarget(false);
    Tap(StartButton());
    RunFor(kFade);
    EXPECT_LT(FadeAlpha(), 0.01f);
    // Neither tap loads a scene now that the fade is over: early taps are lost, not kept for
    // later.
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
    // The pulse goes on, back and forth.
    const float before = ButtonScale();
    Step();
    EXPECT_NE(ButtonScale(), before);
    EXPECT_GE(ButtonScale(), 1.f);
    EXPECT_LE(ButtonScale(), LoadingView::PULSE_SCALE);
}

TEST_F(LoadingViewTest, ATapAfterTheFadeInFadesToBlackAndThenLoadsTheGameScene) {
    engine::SceneManager::LoadScene(0);
    // The extra 0.1 s makes sure that the fade has ended and the button is connected.
    RunFor(kFade + 0.1f);
    ASSERT_FALSE(FindFadeView()->IsFading());
    FadeView* overlay = FindFadeView();

    const double tapped = engine::Time::Now();
    Tap(StartButton());
    // Taken right after the tap: the pulse stops at whatever size it had reached, and the button
    // still has that size half a fade later.
    const float stoppedAt = ButtonScale();
    EXPECT_TRUE(overlay->IsFading());
    RunFor(kFade / 2);
    EXPECT_EQ(ButtonScale(), stoppedAt);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 0.03f);
    // Further taps land on the overlay and do not start the fade again.
    Tap(StartButton());
    // A fade started again would have gone back to alpha 0.
    EXPECT_GT(FadeAlpha(), 0.5f);

    // Stops at the scene change, with 120 frames as a limit, so a load that never comes fails the
    // checks below and does not hang the test.
    for (int frame = 0; frame < 120 && engine::SceneManager::ActiveSceneIndex() == 0; ++frame) Step();
    EXPECT_NEAR(engine::Time::Now() - tapped, kFade, 1e-3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(FindView(), nullptr);
    EXPECT_NE(engine::Scene::Active().Find("Game Scene"), nullptr);
    EXPECT_EQ(FindFadeView(), overlay);
    // The screen is still black after the load, as nothing in this scene 1 asks for a fade out.
    EXPECT_EQ(FadeAlpha(), 1.f);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(LoadingViewTest, WithoutTheOverlayTemplateTheButtonIsNeverConnected) {
    // This content lacks the overlay template, so the first frame reports an error when it needs
    // the overlay. Analytics has started all the same.
    UseContent(Fixture("screens"));
    engine::ErrorReport::SetQuiet(true);
    engine::SceneManager::LoadScene(0);
    Step();
    EXPECT_GT(engine::ErrorReport::ErrorCount(), 0);
    EXPECT_TRUE(engine::Analytics::IsInitialised());
    // Waits as long as a fade would have taken, and twice as long after the tap, before concluding
    // that no load comes.
    RunFor(kFade);
    Tap(StartButton());
    RunFor(kFade * 2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(FindFadeView(), nullptr);
}

}  // namespace
