/*
 * Exercises the life of meat pieces under one controller: spawning at intervals, flying into a
 * fighter's mouth, bursting out of a dead fighter, and being released. The controller runs its
 * routines on a component of the owner object, and pieces in play are found as children of that
 * object. Tests fill `data` and place fighters before calling `Init`, then usually stop the
 * interval spawner so that later counts stay fixed. Time moves on when a test steps frames, and
 * results are read from the pieces, fighter levels and the trace.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TraceLines.h"
#include "engine/physics/Collider.h"
#include "engine/time/Routine.h"
#include "game/arena/MeatController.h"
#include "game/fighters/FighterFixture.h"

namespace {

using engine::Vector3;
using Korvo_Project::Meat;

constexpr float kFrame = engine::Time::kHeadlessDeltaTime;

// A bare component; the controller needs one to run its routines on, and its object also becomes
// the parent of the pieces in play.
struct RoutineOwner : engine::Component {};

class MeatTest : public fighters_test::FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        owner = &engine::GameObject::Create("GameFlowManager")->AddComponent<RoutineOwner>();
        data.MeatSpawnInterval = 1.f;
        data.MeatSpawnSize = 3;
    }
    // Releases the controller before the base fixture tears down, while the owner still exists. A
    // test that releases it itself must clear `initialised`, or it would be released twice.
    void TearDown() override {
        if (initialised) controller.Release(*owner);
        FighterFixture::TearDown();
    }
    void Init() {
        // The lambda reads `spawnPoint` when it is called, so a test can move the point between
        // two spawns.
        controller.Init(data, *owner, [this] { return spawnPoint; });
        initialised = true;
    }
    // Pieces waiting in the pool do not show up here: after `Init` has created 100, this finds
    // one.
    std::vector<Meat*> OutPieces() const {
        std::vector<Meat*> pieces;
        owner->GetGameObject().GetComponentsInChildren(pieces);
        return pieces;
    }
    // Lying and Airborne are not plain opposites: a piece with its collider on but its shadow off
    // is neither, so a half-finished switch fails both checks.
    static bool Lying(const Meat& meat) {
        return meat.GetGameObject().GetComponent<engine::Collider>()->Enabled() &&
               meat.GetTransform().Find("Shadow")->GetGameObject().ActiveSelf();
    }
    static bool Airborne(const Meat& meat) {
        return meat.GetGameObject().ActiveSelf() &&
               !meat.GetGameObject().GetComponent<engine::Collider>()->Enabled() &&
               !meat.GetTransform().Find("Shadow")->GetGameObject().ActiveSelf();
    }
    // A registered fighter named as the match names it, standing at `position`.
    StickMan& Eater(const char* name, Vector3 position) {
        // The name ends up in the trace's `fighter` field, and registering is what lets the
        // fighter gain levels; a fighter that was merely spawned gains none.
        StickMan& fighter = Spawn(name, position);
        fighter.GetGameObject().SetName(name);
        Register(fighter);
        return fighter;
    }

    RoutineOwner* owner = nullptr;
    Korvo_Project::MeatController controller;
    bool initialised = false;
    Vector3 spawnPoint{4, 0, -6};
};

TEST_F(MeatTest, TheFirstPieceLiesAtOnceThenOnePerIntervalUntilTimeOut) {
    // The trace must be open before `Init`, because the first piece is spawned inside that call
    // and its line is expected too.
    testing_support::TraceLines trace(TempDir() / "trace.jsonl");
    Init();
    EXPECT_EQ(controller.Pool()->CreatedCount(), 100u);
    auto pieces = OutPieces();
    ASSERT_EQ(pieces.size(), 1u);
    const Meat& first = *pieces.front();
    EXPECT_TRUE(Lying(first));
    EXPECT_EQ(first.GetTransform().Position(), spawnPoint);
    const float k = first.GetTransform().LocalScale().x;
    EXPECT_GE(k, 1.1f);
    EXPECT_LE(k, 1.3f);
    EXPECT_EQ(first.GetTransform().Rotation(), engine::Rotation::Identity()) << "only the model is turned";
    EXPECT_NE(first.Modle()->GetTransform().Rotation(), engine::Rotation::Identity());

    // Moved after the first piece was placed, so the second trace line must show the new point and
    // the first the old one.
    spawnPoint = {-2, 0, 9};
    // 0.95 s and then 0.05 s bracket the one-second interval; two more seconds bring the count to
    // 1 + 1 + 2 = 4.
    RunFor(0.95f);
    EXPECT_EQ(OutPieces().size(), 1u);
    RunFor(0.05f);
    EXPECT_EQ(OutPieces().size(), 2u);
    RunFor(2.f);
    EXPECT_EQ(OutPieces().size(), 4u);

    controller.StopSpawnMeat(*owner);
    // Stopping a second time must be harmless.
    controller.StopSpawnMeat(*owner);
    RunFor(3.f);
    EXPECT_EQ(OutPieces().size(), 4u);
    const auto lines = trace.Of("meat_spawn");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["x"], 4.0);
    EXPECT_EQ(lines[0]["z"], -6.0);
    EXPECT_EQ(lines[0]["source"], "interval");
    EXPECT_EQ(lines[1]["x"], -2.0);
    EXPECT_EQ(lines[1]["z"], 9.0);
}

TEST_F(MeatTest, APieceFliesIntoTheMovingMouthAndGivesExactlyOneLevel) {
    testing_support::TraceLines trace(TempDir() / "trace.jsonl");
    StickMan& eater = Eater("Ann", spawnPoint);
    Init();  // the piece lies under Ann's mouth
    controller.StopSpawnMeat(*owner);
    Meat& piece = *OutPieces().front();
    // One physics step is enough for the piece to notice the mouth above it and start its flight.
    Step(engine::Time::kFixedDeltaTime);
    ASSERT_TRUE(piece.IsAbsorbing());
    EXPECT_TRUE(Airborne(piece));

    // Ann walks off; the piece follows her mouth and arrives all the same.
    float farthest = 0.f;
    // Ends once the piece is inactive, with 30 frames as the upper bound. The level must still be
    // 1 at the start of each pass, so it may not rise while the piece is in flight.
    for (int frame = 0; frame < 30 && piece.GetGameObject().ActiveSelf(); ++frame) {
        EXPECT_EQ(eater.Level(), 1);
        // At 0.2 units a frame, a piece that trails by more than 2 units must have followed for
        // over ten frames.
        Owner(eater).SetPosition(Owner(eater).Position() + Vector3(0.2f, 0, 0));
        farthest = std::max(farthest, piece.GetTransform().Position().x - spawnPoint.x);
        Step(kFrame);
    }
    EXPECT_FALSE(piece.GetGameObject().ActiveSelf()) << "back in its pool";
    EXPECT_EQ(eater.Level(), 2);
    EXPECT_GT(farthest, 2.f);
    // A further second would reveal a level granted twice.
    RunFor(1.f);
    EXPECT_EQ(eater.Level(), 2);

    const auto eats = trace.Of("eat");
    ASSERT_EQ(eats.size(), 1u);
    EXPECT_EQ(eats[0]["fighter"], "Ann");
    // With 60 frames a second, 0.35 s is 21 frames; one more for the level makes 22, give or take
    // one.
    EXPECT_EQ(eats[0]["level"], 2);
    // About 0.35 s from the touch (the first frame's physics step) to the level, one frame after arriving.
    EXPECT_NEAR(eats[0]["frame"].get<int>() - 1, 0.35f / kFrame + 1, 1);
}

TEST_F(MeatTest, TheFirstOfTwoMouthsWinsAndAnUnknownMouthGetsNothing) {
    StickMan& first = Eater("Ann", spawnPoint + Vector3(0.1f, 0, 0));
    StickMan& second = Eater("Bo", spawnPoint - Vector3(0.1f, 0, 0));
    StickMan& stranger = Spawn("Cy", spawnPoint);  // the lobby registers nobody
    Init();
    controller.StopSpawnMeat(*owner);
    RunFor(1.f);
    // Either mouth may win, so the test adds up both gains instead of naming a winner.
    const int gained = (first.Level() - 1) + (second.Level() - 1);
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(stranger.Level(), 1);
}

TEST_F(MeatTest, AFighterDestroyedUnderTheFlightLeavesThePieceToGoBackToItsPool) {
    testing_support::TraceLines trace(TempDir() / "trace.jsonl");
    StickMan& eater = Eater("Ann", spawnPoint);
    Init();
    controller.StopSpawnMeat(*owner);
    Meat& piece = *OutPieces().front();
    Step(engine::Time::kFixedDeltaTime);
    ASSERT_TRUE(piece.IsAbsorbing());
    // Destroys the fighter's whole object in mid-flight, so the flight loses the mouth it was
    // heading for.
    engine::Destroy(&Owner(eater).GetGameObject());
    Step(kFrame, 2);
    EXPECT_FALSE(piece.GetGameObject().ActiveSelf());
    EXPECT_FALSE(piece.IsAbsorbing());
    EXPECT_TRUE(trace.Of("eat").empty());
}

TEST_F(MeatTest, ADeathThrowsItsBurstHighAndFarByTheFightersSizeAndThePiecesLandEdible) {
    testing_support::TraceLines trace(TempDir() / "trace.jsonl");
    // The order matters because both rounds write to one trace: the empty burst must come first,
    // or the three burst lines would already be there when none are expected.
    for (const int size : {0, 3}) {
        SCOPED_TRACE(size);
        data.MeatSpawnSize = size;
        Init();
        controller.StopSpawnMeat(*owner);
        // Remembers the piece that `Init` spawned, so that it can be told apart from the burst
        // below.
        const auto interval = OutPieces();
        engine::GameObject* dead = engine::GameObject::Create("dead");
        dead->GetTransform().SetPosition({2, 0, 3});
        dead->GetTransform().SetLocalScale(Vector3(2.f));
        controller.OnDeadSpawnMeat(*owner, dead->GetTransform());

        std::vector<Meat*> burst;
        for (Meat* piece : OutPieces()) {
            if (std::find(interval.begin(), interval.end(), piece) == interval.end()) burst.push_back(piece);
        }
        ASSERT_EQ(burst.size(), static_cast<std::size_t>(size));
        float highest = 0.f;
        // 25 frames are about 0.42 s in the air; with the 0.7 s that follow, the pieces have about
        // 1.1 s to land.
        for (int frame = 0; frame < 25; ++frame) {
            for (const Meat* piece : burst) {
                ASSERT_TRUE(Airborne(*piece)) << "a piece in the air cannot be eaten";
                highest = std::max(highest, piece->GetTransform().Position().y);
            }
            Step(kFrame);
        }
        RunFor(0.7f);
        const auto landed = trace.Of("meat_spawn");
        EXPECT_EQ(std::count_if(landed.begin(), landed.end(),
                                [](const nlohmann::json& l) { return l["source"] == "burst"; }),
                  3 * (size > 0));
        for (std::size_t i = 0; i < burst.size(); ++i) {
            const Meat& piece = *burst[i];
            const Vector3 p = piece.GetTransform().Position();
            EXPECT_TRUE(Lying(piece));
            EXPECT_EQ(p.y, 0.f);
            EXPECT_LE(glm::length(Vector3(p.x - 2, 0, p.z - 3)), 10.f);
            // Pieces take on the dead fighter's scale of 2, so dividing by it gives back the usual
            // 1.1 to 1.3.
            const float k = piece.GetTransform().LocalScale().x / 2.f;
            EXPECT_GE(k, 1.1f - 1e-5f);
            EXPECT_LE(k, 1.3f + 1e-5f);
            // Each landing is traced where the piece came to lie.
            const auto line = std::find_if(landed.begin(), landed.end(), [&p](const nlohmann::json& l) {
                return l["source"] == "burst" && std::abs(l["x"].get<double>() - p.x) < 1e-3 &&
                       std::abs(l["z"].get<double>() - p.z) < 1e-3;
            });
            EXPECT_NE(line, landed.end());
        }
        if (size > 0) {
            // The curve's middle point stands 24 high for a fighter of scale 2; the path peaks at half that.
            EXPECT_GT(highest, 10.f);
            // Heights are sampled once a frame, so the highest one seen can fall short of the true
            // peak of 12, which is why the lower bound is looser.
            EXPECT_LE(highest, 12.f + 1e-3f);
        }
        controller.Release(*owner);
        // Lets the next round call `Init` afresh and keeps TearDown from releasing again. If an
        // assertion ends the test early, the flag is still set and TearDown does the release.
        initialised = false;
    }
}

TEST_F(MeatTest, ReleasingWithPiecesInTheAirDestroysThemAndTheirFlightsEnd) {
    Init();
    engine::GameObject* dead = engine::GameObject::Create("dead");
    // Taken with the interval spawner still running, so it is part of this count; that is why the
    // final figure is one lower.
    const std::size_t routinesBefore = engine::RoutineScheduler::Get().RunningCount();
    controller.OnDeadSpawnMeat(*owner, dead->GetTransform());
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), routinesBefore + 3);
    // These references turn false once their piece is destroyed, where raw pointers would dangle.
    // They cover the interval piece as well as the burst.
    std::vector<engine::Ref<Meat>> pieces;
    for (Meat* piece : OutPieces()) pieces.emplace_back(piece);
    Step(kFrame, 5);

    controller.Release(*owner);
    initialised = false;
    for (const auto& piece : pieces) EXPECT_FALSE(piece);
    // Gives the scheduler two frames to drop the ended routines before they are counted.
    Step(kFrame, 2);
    // The interval spawner and every burst flight are over; the owner lives on.
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), routinesBefore - 1);
    EXPECT_EQ(owner->GetTransform().ChildCount(), 0u);
}

}  // namespace
