/*
 * Drives an ItemController through its working life on simulated time: boxes appear one interval
 * apart, a weapon breaks one open, and its contents fly out, land and can be picked up. The
 * fixture owns the controller, the component its routines run on and the spawn point; tests adjust
 * the data first, call Init, then advance time and look at the scene. Boxes are found under the
 * owner and loose weapons under the controller's drop parent, so membership of those two subtrees
 * is what gets counted. Later tests cover how a loose weapon's model lies on the floor and how
 * that look changes once a fighter takes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TraceLines.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/time/Routine.h"
#include "game/arena/BellanceData.h"
#include "game/arena/ItemController.h"
#include "game/fighters/FighterFixture.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/Weapon.h"
#include "game/fighters/WeaponPool.h"
#include "game/foundation/ObjectUtility.h"
#include "support/GameFixture.h"

namespace {

using engine::Vector3;
using Korvo_Project::ItemController;
using Korvo_Project::ObjectUtility;
using Korvo_Project::RandomBox;

constexpr float kInterval = 2.f;
// One step of this length runs a single physics update, enough for an overlap to be noticed.
constexpr float kPhysicsStep = engine::Time::kFixedDeltaTime;

// Empty on purpose: the controller needs a component to run its routines on, and that component's
// object is where StandingBoxes looks for the boxes.
struct RoutineOwner : engine::Component {};

// Holds the setup shared by the tests. Init is separate from SetUp so that a test can change the
// data, or use the controller while it is still idle, before the spawning starts.
class ItemControllerTest : public fighters_test::FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        owner = &engine::GameObject::Create("owner")->AddComponent<RoutineOwner>();
        data.RandomBoxSpawnInterval = kInterval;
        data.RandomBoxDropWeaponSize = 3;
        data.RandomBoxWeapons = {ObjectUtility::Load<Weapon>("Weapon/Sword01")};
    }
    void TearDown() override {
        // A test that releases the controller itself clears the flag, so Release is not run a
        // second time here. It comes before the base teardown because it is still handed the
        // owner.
        if (initialised) controller.Release(*owner);
        FighterFixture::TearDown();
    }
    void Init() {
        // The lambda reads spawnPoint when it is called, not now, so assigning the field in the
        // middle of a test moves the next box.
        controller.Init(data, *owner, [this] { return spawnPoint; });
        initialised = true;
    }
    std::vector<RandomBox*> StandingBoxes() const {
        std::vector<RandomBox*> boxes;
        owner->GetGameObject().GetComponentsInChildren(boxes);
        return boxes;
    }
    // A box stands after one interval; returns it.
    RandomBox* FirstBox() {
        RunFor(kInterval);
        const auto boxes = StandingBoxes();
        // An ASSERT needs a function returning void, so a wrong count is only recorded here and
        // callers check the result for null. Call this soon after Init: with a 2 second interval,
        // a second box would stand after 4 seconds and the count of one would fail.
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? nullptr : boxes.front();
    }
    // A loose weapon with its volume on, dropped onto `position`.
    Weapon* Swing(Vector3 position) {
        // The axe is made without a parent, so it does not lie under the drop parent and Dropped
        // leaves it out of its counts.
        Weapon* weapon = ObjectUtility::LoadAndInstantiate<Weapon>("Weapon/Axe01", nullptr);
        weapon->Init();
        weapon->EnableCollider(true);
        weapon->GetTransform().SetPosition(position);
        // The overlap is only found when physics runs, so this one step lets callers check the box
        // as soon as Swing returns.
        Step(kPhysicsStep);
        return weapon;
    }
    std::vector<Weapon*> Dropped() const {
        std::vector<Weapon*> weapons;
        // The parent can be null when the controller has no match running; the result is then an
        // empty list.
        if (engine::GameObject* parent = controller.DropWeaponParent())
            parent->GetComponentsInChildren(weapons);
        return weapons;
    }
    // Whether a weapon can be picked up is read from its collider: off while it flies, on once it
    // lies on the floor.
    static bool Takeable(const Weapon& weapon) {
        return weapon.GetGameObject().GetComponent<engine::Collider>()->Enabled();
    }
    static engine::GameObject* Child(const RandomBox& box, const char* path) {
        // The result of Find is dereferenced unchecked, so the path must name a child that the box
        // really has.
        return &box.GetTransform().Find(path)->GetGameObject();
    }

    RoutineOwner* owner = nullptr;
    ItemController controller;
    // True between Init and Release; TearDown relies on it, so a test calling Release must reset
    // it.
    bool initialised = false;
    Vector3 spawnPoint{5, 0, -3};
};

TEST_F(ItemControllerTest, BoxesStandOneIntervalApartAndStopAtTimeOut) {
    testing_support::TraceLines trace(TempDir() / "trace.jsonl");
    Init();
    EXPECT_TRUE(StandingBoxes().empty());
    // Init fills the pool with ten boxes up front, yet none of them counts as standing until it is
    // placed.
    EXPECT_EQ(controller.Pool()->CreatedCount(), 10u);
    RunFor(kInterval - 0.1f);
    EXPECT_TRUE(StandingBoxes().empty()) << "the first box waits one full interval";
    RunFor(0.1f);
    auto boxes = StandingBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const engine::Transform& placed = boxes.front()->GetTransform();
    EXPECT_EQ(placed.Position(), spawnPoint);
    // The size varies from box to box, so only its range is checked, and then that all three axes
    // share the one factor.
    const float k = placed.LocalScale().x;
    EXPECT_GE(k, 1.5f);
    EXPECT_LE(k, 2.5f);
    EXPECT_EQ(placed.LocalScale(), Vector3(k));
    EXPECT_NEAR(glm::length(placed.Up() - Vector3(0, 1, 0)), 0.f, 1e-5f) << "turned about the vertical only";

    // The second box must ask for its place afresh: it is traced at -7, 8 while the first stays at
    // 5, -3.
    spawnPoint = {-7, 0, 8};
    RunFor(kInterval);
    EXPECT_EQ(StandingBoxes().size(), 2u);
    controller.StopSpawnItem(*owner);
    controller.StopSpawnItem(*owner);  // a second stop does nothing
    // Three intervals are 6 seconds, in which a spawner still running would have added three
    // boxes.
    RunFor(3 * kInterval);
    EXPECT_EQ(StandingBoxes().size(), 2u);

    const auto lines = trace.Of("box_spawn");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["x"], 5.0);
    EXPECT_EQ(lines[0]["z"], -3.0);
    EXPECT_EQ(lines[1]["x"], -7.0);
    EXPECT_EQ(lines[1]["z"], 8.0);
}

TEST_F(ItemControllerTest, OnlyAWeaponOpensABoxAndOnlyOnce) {
    testing_support::TraceLines trace(TempDir() / "trace.jsonl");
    Init();
    RandomBox* box = FirstBox();
    ASSERT_NE(box, nullptr);
    controller.StopSpawnItem(*owner);  // a box still opens after time-out

    // Something else that reaches the box's volume (here a made-up layer rule) leaves it shut.
    const int probeLayer = engine::Layers::NameToLayer("Default");
    // The rule is set through a static call and so is not tied to this box. It is switched off
    // again below, which also keeps the probe, still lying at the spawn point, out of the later
    // steps.
    engine::Layers::SetCollision(probeLayer, box->GetGameObject().Layer(), true);
    engine::GameObject* probe = engine::GameObject::Create("probe");
    probe->AddComponent<engine::SphereCollider>().SetRadius(1.f);
    probe->GetTransform().SetPosition(spawnPoint);
    Step(kPhysicsStep);
    EXPECT_FALSE(box->IsOpen());
    engine::Layers::SetCollision(probeLayer, box->GetGameObject().Layer(), false);

    Swing(spawnPoint + Vector3(0, 0.5f, 0));
    EXPECT_TRUE(box->IsOpen());
    EXPECT_FALSE(Child(*box, "Model")->ActiveSelf());
    EXPECT_TRUE(Child(*box, "OpenEffect")->ActiveSelf());
    EXPECT_EQ(Dropped().size(), 3u);

    Swing(spawnPoint + Vector3(0, 0.5f, 0));  // a second weapon finds it open
    EXPECT_EQ(Dropped().size(), 3u);
    const auto opened = trace.Of("box_open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["x"], 5.0);
    EXPECT_EQ(opened[0]["z"], -3.0);
    EXPECT_EQ(opened[0]["weapons"], 3);

    RunFor(1.f);  // the opening effect's time
    EXPECT_FALSE(box->GetGameObject().ActiveSelf()) << "back in its pool";
}

TEST_F(ItemControllerTest, AnOpenedBoxThrowsAsManyWeaponsAsTheDataSays) {
    testing_support::TraceLines trace(TempDir() / "trace.jsonl");
    // The same controller goes through Init and Release on each pass, so this also shows that it
    // can be started again. A count of 0 still opens the box and plays its effect, only with
    // nothing thrown.
    for (const int count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        data.RandomBoxDropWeaponSize = count;
        Init();
        RandomBox* box = FirstBox();
        ASSERT_NE(box, nullptr);
        Swing(spawnPoint);
        EXPECT_TRUE(box->IsOpen());
        EXPECT_TRUE(Child(*box, "OpenEffect")->ActiveSelf());
        EXPECT_EQ(Dropped().size(), static_cast<std::size_t>(count));
        RunFor(1.f);
        EXPECT_FALSE(box->GetGameObject().ActiveSelf());
        // The trace keeps the lines of earlier passes, so the last one belongs to this pass.
        EXPECT_EQ(trace.Of("box_open").back()["weapons"], count);
        controller.Release(*owner);
        initialised = false;
    }
}

TEST_F(ItemControllerTest, BoxesThrowSparesFromTheWeaponPoolAndCloneNothing) {
    Init();
    const Weapon& sword = *data.RandomBoxWeapons.front();
    Korvo_Project::WeaponPool& pool = *controller.Weapons();
    // The 3 is the number of weapons per box set in SetUp: one full throw for each box in the
    // pool.
    const std::size_t reserved = ItemController::POOL_SIZE * 3u;
    EXPECT_EQ(pool.SpareCount(sword), reserved) << "enough for a box pool's worth of throws";
    EXPECT_EQ(controller.DropWeaponParent()->GetTransform().ChildCount(), 0u) << "spares lie nowhere";
    RandomBox* box = FirstBox();
    ASSERT_NE(box, nullptr);
    // Swing creates an axe of its own, so its cost in live objects is measured first, well away
    // from the box. If the second swing adds exactly as many, opening the box and throwing three
    // weapons created nothing.
    std::size_t before = engine::ObjectTable::LiveCount();
    Swing({40, 0, 40});  // out of the box's reach: what a swing alone makes
    const std::size_t swingMade = engine::ObjectTable::LiveCount() - before;
    before = engine::ObjectTable::LiveCount();
    Swing(spawnPoint);
    ASSERT_TRUE(box->IsOpen());
    EXPECT_EQ(engine::ObjectTable::LiveCount() - before, swingMade) << "the throw cloned nothing";
    EXPECT_EQ(pool.SpareCount(sword), reserved - 3);
    EXPECT_EQ(Dropped().size(), 3u);

    // A fighter taking a thrown weapon puts its own down in the pool.
    StickMan& taker = Spawn("taker", {0, 0, -30});
    // The throw took three spares, leaving reserved - 3. Once the taker swaps swords, its old one
    // joins the pool and the count rises by one to reserved - 2.
    pool.Adopt(*taker.CurEquipWeapon());
    RunFor(1.f);
    Weapon* thrown = nullptr;
    for (Weapon* weapon : Dropped()) {
        if (weapon->GetGameObject().TemplatePath() == "Weapon/Sword01") thrown = weapon;
    }
    ASSERT_NE(thrown, nullptr);
    taker.EquipWeapon(*thrown);
    EXPECT_EQ(pool.SpareCount(sword), reserved - 2) << "the taker's first sword";
}

TEST_F(ItemControllerTest, ThrownWeaponsFlyUntakeableAndLandTakeableAroundTheBox) {
    data.RandomBoxDropWeaponSize = 6;
    Init();
    FirstBox();
    Swing(spawnPoint);
    const auto weapons = Dropped();
    ASSERT_EQ(weapons.size(), 6u);
    float highest = 0.f;
    for (int frame = 0; frame < 20; ++frame) {
        // The checks run before the step, so the first pass sees the weapons just as they leave
        // the box.
        for (const Weapon* weapon : weapons) {
            ASSERT_FALSE(Takeable(*weapon)) << "in flight";
            EXPECT_TRUE(weapon->GetTransform().Find("Model")->GetGameObject().GetComponent<engine::Renderer>()->ShadowCasting());
            highest = std::max(highest, weapon->GetTransform().Position().y);
        }
        Step();
    }
    EXPECT_GT(highest, 3.f);
    RunFor(0.8f);
    for (const Weapon* weapon : weapons) {
        const Vector3 p = weapon->GetTransform().Position();
        EXPECT_TRUE(Takeable(*weapon));
        EXPECT_EQ(p.y, 0.f);
        EXPECT_LE(glm::length(Vector3(p.x - spawnPoint.x, 0, p.z - spawnPoint.z)), 4.f);
        // The box itself is scaled by 1.5 to 2.5, so a scale of exactly 1 shows that the weapons
        // do not keep any of it.
        EXPECT_EQ(weapon->GetTransform().LocalScale(), Vector3(1.f));
        EXPECT_EQ(weapon->GetTransform().Parent(), &controller.DropWeaponParent()->GetTransform());
    }
}

TEST_F(ItemControllerTest, ReleaseMidFlightDestroysBoxesAndWeaponsAndEndsTheFlights) {
    Init();
    FirstBox();
    // Counted before the throw, so the flights are not in it. Ending below this number therefore
    // takes more than the flights finishing: a routine that was already running must have stopped
    // as well.
    const std::size_t routinesBefore = engine::RoutineScheduler::Get().RunningCount();
    Swing(spawnPoint);
    const auto thrown = Dropped();
    ASSERT_EQ(thrown.size(), 3u);
    // Release destroys the weapons, which would leave raw pointers dangling; a Ref tests false
    // once its object is gone.
    std::vector<engine::Ref<Weapon>> weapons(thrown.begin(), thrown.end());
    Step(engine::Time::kHeadlessDeltaTime, 5);

    controller.Release(*owner);
    initialised = false;
    for (const auto& weapon : weapons) EXPECT_FALSE(weapon);
    EXPECT_TRUE(StandingBoxes().empty());
    Step(engine::Time::kHeadlessDeltaTime, 3);
    // The flights ran on the owner, which lives on: they end by themselves.
    EXPECT_LT(engine::RoutineScheduler::Get().RunningCount(), routinesBefore);
    EXPECT_EQ(owner->GetTransform().ChildCount(), 0u);
}

}  // namespace

namespace {

TEST_F(ItemControllerTest, ALandedWeaponGoesToTheFirstMouthThatTouchesIt) {
    data.RandomBoxDropWeaponSize = 1;
    Init();
    FirstBox();
    Swing(spawnPoint);
    ASSERT_EQ(Dropped().size(), 1u);
    Weapon& thrown = *Dropped().front();
    // Both fighters start 30 units away so that neither can reach the weapon before the test
    // brings them to it.
    StickMan& first = Spawn("Ann", spawnPoint + Vector3(0, 0, 30));
    StickMan& second = Spawn("Bo", spawnPoint + Vector3(0, 0, 30));
    Register(first);
    Register(second);
    RunFor(1.f);
    ASSERT_TRUE(Takeable(thrown));
    // A weapon lies flat on the floor, below the stick-man's mouth; bring both
    // mouths down to the floor so that the two of them reach it together.
    const Vector3 landed = thrown.GetTransform().Position();
    for (StickMan* fighter : {&first, &second}) {
        // The body is moved first and the mouth placed afterwards, so that the mouth's final
        // position is the one given here.
        Owner(*fighter).SetPosition(landed + Vector3(0, 0, 3));
        fighter->EatCollider()->GetTransform().SetPosition(landed + Vector3(0, 0.2f, 0));
    }
    // Both mouths touch the weapon within this single step, so the order of the fighters decides
    // who gets it, not the time of arrival.
    Step(engine::Time::kFixedDeltaTime);
    EXPECT_EQ(first.CurEquipWeapon(), &thrown) << "the first mouth takes it";
    EXPECT_NE(second.CurEquipWeapon(), &thrown);
    EXPECT_TRUE(Dropped().empty()) << "it no longer lies about";
}

TEST_F(ItemControllerTest, ATankLiesTippedOverNearThePlayerAndTakeableAtOnce) {
    Korvo_Project::Player* player =
        ObjectUtility::LoadAndInstantiate<Korvo_Project::Player>("Character/Player", nullptr);
    player->GetTransform().SetPosition({6, 0, -2});
    // Must be harmless before Init; the count of exactly 30 below also shows that this early call
    // left no tank behind.
    controller.DropTank(*player);  // before a match there is nowhere to lay it
    Init();
    for (int i = 0; i < 30; ++i) controller.DropTank(*player);
    const auto tanks = Dropped();
    ASSERT_EQ(tanks.size(), 30u);
    for (const Weapon* tank : tanks) {
        // A nose that starts level points straight down after 90 degrees, so a tip of 95 leaves 5
        // degrees between it and the downward axis.
        const engine::Transform& t = tank->GetTransform();
        EXPECT_EQ(t.Position().y, 0.f);
        EXPECT_LE(glm::length(t.Position() - Vector3(6, 0, -2)), 10.f);
        // Its nose (+z) tips 95 degrees over, down through the vertical and a little past it.
        EXPECT_NEAR(glm::degrees(std::acos(glm::dot(t.Forward(), Vector3(0, -1, 0)))), 5.f, 0.01f);
        EXPECT_TRUE(Takeable(*tank));
    }
}

}  // namespace

namespace {

// Where a loose weapon's model is drawn, boxed in world space.
engine::Bounds DrawnBounds(const Korvo_Project::Weapon& weapon) {
    const engine::Transform& model = *weapon.GetTransform().Find("Model");
    const auto* look = model.GetGameObject().GetComponent<engine::MeshRenderer>();
    // The model's own matrix is used, so the box includes both the weapon's placement and any
    // extra pose given to the model for lying on the floor.
    return look->GetMesh()->LocalBounds().Transformed(model.LocalToWorld());
}

TEST_F(ItemControllerTest, LooseWeaponsLieFlatAndWholeOnTheFloorOverTheirVolume) {
    Korvo_Project::Player* player =
        ObjectUtility::LoadAndInstantiate<Korvo_Project::Player>("Character/Player", nullptr);
    player->GetTransform().SetPosition({30, 0, 30});  // clear of the box
    Init();
    controller.DropTank(*player);  // tipped nose-down into the floor by its placement
    RandomBox* box = FirstBox();
    ASSERT_NE(box, nullptr);
    Swing(box->GetTransform().Position());
    // Three weapons from the box and the one tank.
    ASSERT_EQ(Dropped().size(), 4u);
    for (const Weapon* weapon : Dropped()) {
        // The tank can be taken from the start, so this skips it and leaves the three weapons in
        // flight.
        if (Takeable(*weapon)) continue;
        EXPECT_FALSE(weapon->GetTransform().Find("Glow")->GetGameObject().ActiveSelf()) << "no glow in the air";
        EXPECT_EQ(weapon->GetTransform().Find("Model")->LocalRotation(), engine::Rotation::Identity())
            << "in the air the model tumbles with its weapon";
    }
    RunFor(1.2f);
    for (const Weapon* weapon : Dropped()) {
        const std::string name = weapon->GetGameObject().Name();
        ASSERT_TRUE(Takeable(*weapon)) << name;
        const engine::Bounds drawn = DrawnBounds(*weapon);
        EXPECT_NEAR(drawn.min.y, 0.f, 0.01f) << name << " rests on the floor, nothing below it";
        const Vector3 size = drawn.max - drawn.min;
        // Flat means lower than half the longer horizontal side: a model 2 units long must stand
        // less than 1 unit high.
        EXPECT_LT(size.y, std::max(size.x, size.z) / 2.f) << name << " lies flat";
        const engine::Collider& volume = *weapon->GetGameObject().GetComponent<engine::Collider>();
        // The collider's centre is in the weapon's local space and has to be brought into the
        // world before it is compared. Height is left out, since only the spot on the floor has to
        // match.
        const Vector3 pickUp = weapon->GetTransform().TransformPoint(volume.Center());
        EXPECT_NEAR(glm::length(Vector3(drawn.Center().x - pickUp.x, 0, drawn.Center().z - pickUp.z)), 0.f, 0.01f)
            << name << " is drawn over the volume that takes it";
        EXPECT_TRUE(weapon->GetTransform().Find("Glow")->GetGameObject().ActiveSelf()) << name;
    }
}

TEST_F(ItemControllerTest, ATakenWeaponDropsItsFloorLookAndIsDrawnThickerButNotLonger) {
    Init();
    Weapon* axe = Swing({40, 0, 40});
    StickMan& taker = Spawn("taker", {0, 0, 0});
    taker.EquipWeapon(*axe);
    EXPECT_FALSE(axe->GetTransform().Find("Glow")->GetGameObject().ActiveSelf());
    const engine::Transform& model = *axe->GetTransform().Find("Model");
    EXPECT_EQ(model.LocalPosition(), Vector3(0.f));
    // The model's length runs along z, so x may grow to make the weapon easier to see while z has
    // to stay at 1.
    EXPECT_GT(model.LocalScale().x, 1.f);
    EXPECT_EQ(model.LocalScale().z, 1.f) << "its reach reads as long as its hit box";
}

TEST_F(ItemControllerTest, ARestingWeaponMovedIsLaidDownAgainWhereItNowLies) {
    Init();
    // Three loose axes meet three fates: one is moved, one destroyed and one taken. Only the first
    // should be laid down again, and the other two must not disturb that.
    Weapon* moved = Swing({40, 0, 40});
    Weapon* gone = Swing({-40, 0, 40});
    Weapon* held = Swing({40, 0, -40});
    StickMan& taker = Spawn("taker", {0, 0, 0});
    taker.EquipWeapon(*held);
    // A look freed while resting leaves the walk with it.
    engine::Destroy(&gone->GetGameObject());
    moved->GetTransform().SetPosition({20, 0, 25});
    taker.GetTransform().SetPosition({5, 0, 5});
    // The new resting pose is worked out as the frame runs, so the drawn bounds are only measured
    // after this step.
    Step();
    const engine::Collider& volume = *moved->GetGameObject().GetComponent<engine::Collider>();
    const Vector3 pickUp = moved->GetTransform().TransformPoint(volume.Center());
    const engine::Bounds drawn = DrawnBounds(*moved);
    EXPECT_NEAR(drawn.Center().x, pickUp.x, 0.01f);
    EXPECT_NEAR(drawn.Center().z, pickUp.z, 0.01f);
    EXPECT_NEAR(drawn.min.y, 0.f, 0.01f);
    EXPECT_EQ(held->GetTransform().Find("Model")->LocalPosition(), Vector3(0.f)) << "a held weapon's model stays in hand";
}

}  // namespace
