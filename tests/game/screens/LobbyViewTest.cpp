/*
 * Clones the lobby view under an owner object and takes it through Init and Release. After Init
 * the view shows the best score of that moment and, if there is one, the problem with the saved
 * data; it pulses its title and button and passes each tap to the callback. Release stops the
 * pulses. The last tests cover the component that turns an object around z, first alone and then
 * inside the lobby template.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/TextLabel.h"
#include "game/foundation/ObjectUtility.h"
#include "game/foundation/UserDataMaanger.h"
#include "game/screens/LobbyView.h"
#include "game/screens/UIAutoRotate.h"

namespace {

using Korvo_Project::LobbyView;
using Korvo_Project::UIAutoRotate;
using Korvo_Project::UserDataMaanger;

// The lobby state clones the view under its owner; so do these tests.
class LobbyViewTest : public screens_test::ScreenFixture {
protected:
    // The best score is static and outlives a test, so it is cleared here and again in TearDown.
    void SetUp() override {
        ScreenFixture::SetUp();
        UserDataMaanger::SetBestScore(0);
        owner = engine::GameObject::Create("GameFlowManager");
    }
    void TearDown() override {
        UserDataMaanger::SetBestScore(0);
        ScreenFixture::TearDown();
    }
    // Makes a new view on each call and does not call Init. The loops below release and destroy
    // each view before they make the next.
    LobbyView& MakeView() {
        return *Korvo_Project::ObjectUtility::LoadAndInstantiate<LobbyView>("UI/LobbyView", &owner->GetTransform());
    }
    // Takes a path of child names, such as "Best Score/Text". The result is dereferenced without a
    // check, so the path must exist in the template.
    static engine::Transform& Part(const LobbyView& view, const char* path) { return *view.GetTransform().Find(path); }
    static const std::string& BestScoreText(const LobbyView& view) {
        return Part(view, "Best Score/Text").GetGameObject().GetComponent<engine::TextLabel>()->Text();
    }

    engine::GameObject* owner = nullptr;
};

TEST_F(LobbyViewTest, TheBestScoreIsWrittenAtInitFromTheValueOfThatMoment) {
    // The -3 shows that the view prints the number as it is, with no floor at 0.
    for (const int best : {0, 7, -3}) {
        UserDataMaanger::SetBestScore(best);
        LobbyView& view = MakeView();
        view.Init(nullptr);
        EXPECT_EQ(BestScoreText(view), "Best Score : " + std::to_string(best));
        // Changed after Init and given a frame to show: the label must keep the old number, as the
        // view does not follow the score.
        UserDataMaanger::SetBestScore(best + 1);
        Step();
        EXPECT_EQ(BestScoreText(view), "Best Score : " + std::to_string(best));
        view.Release();
        engine::Destroy(&view.GetGameObject());
    }
}

TEST_F(LobbyViewTest, ASmallLineUnderTheScoreShowsOnlyWhenTheSavedDataHasAProblem) {
    engine::ErrorReport::SetQuiet(true);
    struct Case {
        const char* stored;
        bool refuseWrites;
        // Null means that the line must stay hidden.
        const char* line;
    };
    const Case cases[] = {
        {R"({"best_score_key": 3})", false, nullptr},
        {"{garbled", false, "An old save could not be read and was kept aside."},
        {R"({"best_score_key": 3})", true, "Scores cannot be saved on this device."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        preferences->text = c.stored;
        preferences->refuseWrites = c.refuseWrites;
        engine::Preferences::Reload();
        // Changes an unrelated key so that Flush has something to write. When writes are refused,
        // the failure then comes here, before Init looks for a problem.
        engine::Preferences::SetInt("other", 1);
        engine::Preferences::Flush();
        LobbyView& view = MakeView();
        view.Init(nullptr);
        const engine::GameObject& line = Part(view, "Save Problem").GetGameObject();
        EXPECT_EQ(line.ActiveInHierarchy(), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(line.GetComponentInChildren<engine::TextLabel>(true)->Text(), c.line);
        }
        view.Release();
        engine::Destroy(&view.GetGameObject());
    }
}

TEST_F(LobbyViewTest, EveryTapCallsTheCallbackWhileTitleAndButtonPulseUntilRelease) {
    LobbyView& view = MakeView();
    int taps = 0;
    view.Init([&taps] { ++taps; });
    const engine::Component& button = *Part(view, "TapToStart").GetGameObject().GetComponent<engine::Button>();
    // The button covers the screen: a tap far from its caption still counts.
    engine::Input::QueueTap({20.f, 900.f});
    Step();
    Tap(button);
    // Both taps count, so the first one does not disconnect the callback.
    EXPECT_EQ(taps, 2);

    // The taps took two frames, which are taken off to land on the end of one button pulse, where
    // the scale is at its peak.
    RunFor(LobbyView::BUTTON_PULSE_DURATION - 2 * engine::Time::kHeadlessDeltaTime);
    EXPECT_NEAR(Part(view, "TapToStart").LocalScale().x, LobbyView::BUTTON_PULSE_SCALE, 1e-3f);
    // Adds only the difference, since the time run so far counts for the title as well.
    RunFor(LobbyView::TITLE_PULSE_DURATION - LobbyView::BUTTON_PULSE_DURATION);
    EXPECT_NEAR(Part(view, "Title").LocalScale().x, LobbyView::TITLE_PULSE_SCALE, 1e-3f);

    view.Release();
    // Copies and not references, so the comparison below is with the scale at the moment of
    // Release.
    const engine::Vector3 title = Part(view, "Title").LocalScale();
    const engine::Vector3 tapToStart = Part(view, "TapToStart").LocalScale();
    RunFor(0.5f);
    EXPECT_EQ(Part(view, "Title").LocalScale(), title);
    EXPECT_EQ(Part(view, "TapToStart").LocalScale(), tapToStart);
}

TEST_F(LobbyViewTest, AutoRotateTurnsAtItsSpeedAndWrapsOncePerFrame) {
    struct Case {
        float speed, deltaTime;
        int frames;
        float angle;
    };
    // Speed times step gives the turn per frame. At 90 deg/s and 0.25 s that is 22.5 degrees, so 4
    // frames give 90 and 17 give 382.5, which wraps to 22.5. The last case turns 900 in one frame
    // and loses a single 360, which leaves 540.
    const Case cases[] = {
        {90.f, 0.25f, 4, 90.f},    // a quarter turn a second
        {-90.f, 0.25f, 4, 270.f},  // the other way, still within 0 to 360
        {90.f, 0.25f, 16, 360.f},  // exactly a full turn stays at 360
        {90.f, 0.25f, 17, 22.5f},
        {900.f, 1.f, 1, 540.f},  // one wrap a frame, whatever the step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " deg/s for " << c.frames << " x " << c.deltaTime << " s");
        engine::GameObject* object = engine::GameObject::Create("Spinner", &owner->GetTransform());
        UIAutoRotate& rotate = object->AddComponent<UIAutoRotate>();
        rotate.SetRotationSpeed(c.speed);
        for (int frame = 0; frame < c.frames; ++frame) {
            Step(c.deltaTime);
            // Checked on each frame: at -90 deg/s the first step gives -22.5, which must have
            // become 337.5 by the end of that frame.
            EXPECT_GE(rotate.Angle(), 0.f);
        }
        EXPECT_NEAR(rotate.Angle(), c.angle, 1e-3f);
        const engine::Quaternion expected = engine::Rotation::Euler(0.f, 0.f, c.angle);
        // A quaternion and its negative stand for the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(object->GetTransform().LocalRotation(), expected)), 1.f, 1e-5f);
        engine::Destroy(object);
    }
}

TEST_F(LobbyViewTest, TheLobbyTemplateSpinsItsTitleRays) {
    LobbyView& view = MakeView();
    std::vector<UIAutoRotate*> spinners;
    view.GetGameObject().GetComponentsInChildren(spinners);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(spinners.empty());
    EXPECT_NE(spinners.front()->RotationSpeed(), 0.f);
    RunFor(1.f);
    // The speed is whatever the clone came with, so the check asks for some turn and not for an
    // exact angle.
    EXPECT_NE(spinners.front()->Angle(), 0.f);
}

}  // namespace
