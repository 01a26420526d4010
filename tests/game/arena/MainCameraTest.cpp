#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/arena/BellanceData.h"
#include "game/arena/MainCamera.h"
#include "game/foundation/ObjectUtility.h"
#include "support/GameFixture.h"

namespace {

using engine::Vector3;
using Korvo_Project::MainCamera;

constexpr float kFrame = engine::Time::kHeadlessDeltaTime;

class MainCameraTest : public testing_support::GameFixture {
protected:
    void Build(const char* content = nullptr) {
        if (content) UseContent(Fixture(content));
        rig = Korvo_Project::ObjectUtility::LoadAndInstantiate<MainCamera>("InGame/MainCamera", nullptr);
        ASSERT_NE(rig, nullptr);
        data.CameraSizeUpDatas = {{5, 12.f}, {10, 14.f}};
        rig->Init(data);
        target = engine::GameObject::Create("player");
    }
    float Size() const { return rig->GetCamera()->OrthographicSize(); }
    // Counts the callback's calls and notes the size it saw.
    std::function<void()> Counting() {
        return [this] {
            ++starts;
            sizeAtStart = Size();
        };
    }

    Korvo_Project::BellanceData data;
    MainCamera* rig = nullptr;
    engine::GameObject* target = nullptr;
    int starts = 0;
    float sizeAtStart = 0.f;
};

TEST_F(MainCameraTest, FollowsItsTargetFromAboveAndBehindWithoutOvershootOrTurning) {
    Build();
    rig->GetTransform().SetPosition({0, 0, 0});
    const engine::Quaternion rotation = rig->GetTransform().Rotation();
    target->GetTransform().SetPosition({6, 0, -4});
    const Vector3 goal = Vector3(6, 0, -4) + Vector3(0, 300, -300);

    Step(kFrame);
    rig->OnUpdate(target->GetTransform());
    // At 60 frames a second a quarter of the gap closes each frame.
    EXPECT_NEAR(glm::length(goal - rig->GetTransform().Position()), 0.75f * glm::length(goal), 1e-3f);

    float lastGap = glm::length(goal - rig->GetTransform().Position());
    for (int i = 0; i < 120; ++i) {
        Step(kFrame);
        rig->OnUpdate(target->GetTransform());
        const Vector3 toGoal = goal - rig->GetTransform().Position();
        ASSERT_LE(glm::length(toGoal), lastGap);
        ASSERT_GE(glm::dot(toGoal, goal), -1e-3f) << "passed the goal";
        lastGap = glm::length(toGoal);
    }
    EXPECT_LT(lastGap, 1e-3f);
    EXPECT_EQ(rig->GetTransform().Rotation(), rotation);

    // A long frame jumps straight onto the goal.
    target->GetTransform().SetPosition({-10, 0, 3});
    Step(1.f / 15.f);
    rig->OnUpdate(target->GetTransform());
    EXPECT_EQ(rig->GetTransform().Position(), Vector3(-10, 300, -297));
}

TEST_F(MainCameraTest, TheShippedRigLooksDownOnItsTargetAtTheMiddleOfTheScreen) {
    Build();
    target->GetTransform().SetPosition({3, 0, 5});
    Step(1.f / 15.f);
    rig->OnUpdate(target->GetTransform());
    const engine::Camera& camera = *rig->GetCamera();
    const Vector3 seen = camera.WorldToScreenPoint({3, 0, 5}, 540, 960);
    EXPECT_NEAR(seen.x, 270.f, 0.5f);
    EXPECT_NEAR(seen.y, 480.f, 0.5f);
    EXPECT_GT(seen.z, camera.NearClip());
    EXPECT_LT(seen.z, camera.FarClip());
    // Farther into the arena is higher on the screen.
    EXPECT_GT(camera.WorldToScreenPoint({3, 0, 8}, 540, 960).y, seen.y);
    EXPECT_EQ(Size(), 10.f);  // a match starts at the template's size
}

TEST_F(MainCameraTest, ShowsWhatLandsOnThePortraitScreenAndMoreWhenZoomedOut) {
    Build();
    engine::Screen::Set(540, 960);
    target->GetTransform().SetPosition({0, 0, 0});
    Step(1.f / 15.f);
    rig->OnUpdate(target->GetTransform());
    // Size 10 on a 9:16 screen: 5.6 units to either side, and the tilted view
    // reaches 14 units along the floor ahead and behind.
    struct Case {
        Vector3 point;
        bool shown;
    };
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{5, 0, 0}, true}, Case{{-6, 0, 0}, false},
                          Case{{0, 0, 13}, true}, Case{{0, 0, -13}, true}, Case{{0, 0, 15}, false}}) {
        EXPECT_EQ(rig->Shows(c.point), c.shown) << c.point.x << ", " << c.point.z;
    }
    rig->GetCamera()->SetOrthographicSize(12.f);
    EXPECT_TRUE(rig->Shows({-6, 0, 0}));
}

TEST_F(MainCameraTest, ZoomsOnlyAtLevelsOfTheTableAndLandsOnTheTablesSize) {
    Build();
    for (const int level : {1, 4, 6, 11}) rig->ChangeSize(level, Counting());
    Step(kFrame, 5);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Size(), 10.f);

    rig->ChangeSize(5, Counting());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(sizeAtStart, 10.f);  // the callback runs before the first change
    EXPECT_GT(Size(), 10.f);       // which happens inside the call
    RunFor(1.1f);
    EXPECT_EQ(Size(), 12.f);

    rig->ChangeSize(5, nullptr);  // an absent callback is skipped
    RunFor(1.1f);
    EXPECT_EQ(Size(), 12.f);
}

TEST_F(MainCameraTest, ANewStepHalfWayRestartsFromTheCurrentSize) {
    Build();
    rig->ChangeSize(5, Counting());
    RunFor(0.5f);
    const float halfWay = Size();
    ASSERT_GT(halfWay, 10.f);
    ASSERT_LT(halfWay, 12.f);
    rig->ChangeSize(10, Counting());
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(sizeAtStart, halfWay);
    std::vector<float> sizes;
    for (int i = 0; i < 70; ++i) {
        Step(kFrame);
        sizes.push_back(Size());
    }
    for (const float size : sizes) ASSERT_GE(size, halfWay);
    EXPECT_EQ(sizes.back(), 14.f);
}

TEST_F(MainCameraTest, ACurveOutsideZeroToOneNeverOvershootsAndTheLastStepIsExact) {
    Build("arena");  // its curve runs from -0.5 up to 1.5 and ends at 0.5
    rig->ChangeSize(10, nullptr);
    float lowest = Size(), highest = Size();
    for (int i = 0; i < 59; ++i) {
        Step(kFrame);
        lowest = std::min(lowest, Size());
        highest = std::max(highest, Size());
    }
    EXPECT_GE(lowest, 10.f);
    EXPECT_LE(highest, 14.f);
    EXPECT_EQ(highest, 14.f);  // the peak is clamped to the end size
    Step(kFrame, 3);
    EXPECT_EQ(Size(), 14.f);  // the curve ends at one half, the step at the table's size
}

TEST_F(MainCameraTest, AnEmptyTableNeverZooms) {
    Build();
    data.CameraSizeUpDatas.clear();
    rig->Init(data);
    for (int level = 0; level < 40; ++level) rig->ChangeSize(level, Counting());
    Step(kFrame);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Size(), 10.f);
}

TEST_F(MainCameraTest, TheLobbyOpensWideAndClosesInOverFiveSeconds) {
    Build();
    rig->SetLobby();
    EXPECT_EQ(Size(), 70.f);
    RunFor(1.f);
    const float afterOne = Size();
    EXPECT_LT(afterOne, 40.f);  // quick at first, then slow
    RunFor(4.f);
    EXPECT_EQ(Size(), 10.f);

    // Leaving the lobby early stops the zoom where it stands.
    rig->SetLobby();
    RunFor(0.5f);
    rig->Release();
    const float left = Size();
    RunFor(1.f);
    EXPECT_EQ(Size(), left);
    rig->ChangeSize(5, Counting());
    EXPECT_EQ(starts, 0);  // and the table is gone
}

}  // namespace
