/*
 * Exercises the black overlay that fades between screens: DoFadeIn takes it from clear to black
 * and DoFadeOut from black to clear, and the callback comes once at the end. The overlay is made
 * on the first request and then reused, also across scene loads. While a fade runs, its image is a
 * raycast target and swallows taps; afterwards taps pass, whatever its colour.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneManager.h"
#include "game/screens/FadeViewManager.h"

namespace {

using Korvo_Project::FadeView;
using Korvo_Project::FadeViewManager;

constexpr float kFade = FadeView::FADE_DURATION;

class FadeViewTest : public screens_test::ScreenFixture {};

TEST_F(FadeViewTest, TheFirstRequestMakesOneOverlayThatStartsBlackAndOutlivesSceneLoads) {
    engine::SceneManager::Register(0, [] { engine::GameObject::Create("Scene Zero"); });
    engine::SceneManager::Register(1, [] { engine::GameObject::Create("Scene One"); });
    engine::SceneManager::LoadScene(0);
    EXPECT_EQ(FindFadeView(), nullptr);

    int done = 0;
    FadeViewManager::DoFadeOut([&done] { ++done; });
    FadeView* overlay = FindFadeView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->GetGameObject().IsDontDestroyOnLoad());
    // Read before any frame has run: the request itself sets the starting colour and turns tap
    // blocking on.
    EXPECT_EQ(overlay->FadeImage().GetColor(), engine::Color::Black());
    EXPECT_TRUE(overlay->FadeImage().RaycastTarget());

    RunFor(kFade);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(FadeAlpha(), 0.f);
    EXPECT_FALSE(overlay->FadeImage().RaycastTarget());

    FadeViewManager::DoFadeIn(nullptr);
    RunFor(kFade);
    EXPECT_EQ(FadeAlpha(), 1.f);
    // Loaded while the screen is black: the old scene's object goes, but the same overlay is found
    // again with its alpha unchanged.
    engine::SceneManager::LoadScene(1);
    EXPECT_EQ(engine::Scene::Active().Find("Scene Zero"), nullptr);
    EXPECT_EQ(FindFadeView(), overlay);
    EXPECT_EQ(CountRoots("FadeView"), 1);
    EXPECT_EQ(FadeAlpha(), 1.f);
    EXPECT_FALSE(overlay->FadeImage().RaycastTarget());
}

TEST_F(FadeViewTest, AFadeAskedForDuringAnotherCancelsItAndStartsFromItsOwnColour) {
    struct Case {
        bool firstIn, secondIn;
    };
    // The four orders run on one overlay, so each case also starts from what the last one left
    // behind.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.firstIn ? "in" : "out") + " then " + (c.secondIn ? "in" : "out"));
        const auto fade = [](bool in, std::function<void()> done) {
            in ? FadeViewManager::DoFadeIn(std::move(done)) : FadeViewManager::DoFadeOut(std::move(done));
        };
        int firstDone = 0, secondDone = 0;
        fade(c.firstIn, [&firstDone] { ++firstDone; });
        RunFor(kFade / 2);
        // Both directions pass 0.5 half way; 0.02 allows for a frame that does not land exactly
        // there.
        EXPECT_NEAR(FadeAlpha(), 0.5f, 0.02f);

        fade(c.secondIn, [&secondDone] { ++secondDone; });
        // The second fade jumps to its own start, 0 for in and 1 for out, and does not carry on
        // from 0.5.
        EXPECT_EQ(FadeAlpha(), c.secondIn ? 0.f : 1.f);
        RunFor(kFade / 2);
        // A full duration has passed since the first request, so its callback would have come by
        // now if it had not been cancelled. The second fade is only half way.
        EXPECT_EQ(firstDone, 0);
        EXPECT_EQ(secondDone, 0);
        RunFor(kFade / 2);
        EXPECT_EQ(firstDone, 0);
        EXPECT_EQ(secondDone, 1);
        EXPECT_EQ(FadeAlpha(), c.secondIn ? 1.f : 0.f);
        // One more duration shows that no callback comes late or twice.
        RunFor(kFade);
        EXPECT_EQ(firstDone, 0);
        EXPECT_EQ(secondDone, 1);
    }
    EXPECT_EQ(CountRoots("FadeView"), 1);
}

TEST_F(FadeViewTest, TapsAreSwallowedWhileAFadeRunsAndPassWhenItIsOverEvenOnBlack) {
    int clicks = 0;
    const engine::Button& back = MakeBackButton(clicks);
    // Fade in goes second, so the last tap of the loop passes through a black screen.
    for (const bool fadeIn : {false, true}) {
        SCOPED_TRACE(fadeIn ? "fade in" : "fade out");
        clicks = 0;
        fadeIn ? FadeViewManager::DoFadeIn(nullptr) : FadeViewManager::DoFadeOut(nullptr);
        Tap(back);
        RunFor(kFade / 2);
        Tap(back);
        EXPECT_EQ(clicks, 0);
        RunFor(kFade / 2);
        Tap(back);
        EXPECT_EQ(clicks, 1);
    }
    EXPECT_EQ(FadeAlpha(), 1.f);
}

TEST_F(FadeViewTest, AFadeStartedFromTheDoneCallbackOfAnotherStillSwallowsTaps) {
    int clicks = 0;
    const engine::Button& back = MakeBackButton(clicks);
    int fadeOutDone = 0;
    // As a state change does: the next screen fades out from inside the fade-in's completion.
    FadeViewManager::DoFadeIn([&fadeOutDone] { FadeViewManager::DoFadeOut([&fadeOutDone] { ++fadeOutDone; }); });
    RunFor(kFade);
    // The outer fade has ended by starting another. If it turned tap blocking off after its
    // callback, it would do so for the new fade, and the taps below would get through.
    ASSERT_TRUE(FindFadeView()->IsFading());
    EXPECT_EQ(FadeAlpha(), 1.f);
    Tap(back);
    RunFor(kFade / 2);
    Tap(back);
    EXPECT_EQ(clicks, 0);
    RunFor(kFade / 2);
    EXPECT_EQ(fadeOutDone, 1);
    Tap(back);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FadeViewTest, AnOverlayDestroyedByAccidentIsMadeAgainOnTheNextRequest) {
    FadeViewManager::DoFadeIn(nullptr);
    // Removes the overlay without telling the manager, which has to notice by itself that it is
    // gone.
    engine::Destroy(&FindFadeView()->GetGameObject());
    Step();
    EXPECT_EQ(FindFadeView(), nullptr);
    int done = 0;
    FadeViewManager::DoFadeOut([&done] { ++done; });
    ASSERT_NE(FindFadeView(), nullptr);
    RunFor(kFade);
    EXPECT_EQ(done, 1);
}

TEST_F(FadeViewTest, AMissingTemplateStopsTheRequestBeforeItsCallback) {
    // This folder holds no overlay template, so the request throws, and the callback must not come
    // even after a full duration.
    UseContent(TempDir());
    engine::ErrorReport::SetQuiet(true);
    int done = 0;
    EXPECT_ANY_THROW(FadeViewManager::DoFadeOut([&done] { ++done; }));
    RunFor(kFade);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(FindFadeView(), nullptr);
}

}  // namespace
