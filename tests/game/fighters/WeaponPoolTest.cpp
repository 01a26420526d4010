/*
 * Tests the pool that keeps let-go weapons for reuse. Get hands out a spare, or a clone if there
 * is none, under the drop transform; a fighter equips it, and equipping another weapon sends it
 * back to its pool. The tests check that a reused weapon matches a fresh clone in its state, its
 * contacts and its place among the colliders. A weapon without a live pool is destroyed when let
 * go.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/fighters/WeaponPool.h"

namespace {

using engine::Vector3;
using Korvo_Project::WeaponPool;

class WeaponPoolTest : public fighters_test::FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        engine::GameObject* shelf = engine::GameObject::Create("Weapon Pool");
        // Waiting spares are expected to be inactive in the hierarchy, and the object that carries
        // the pool is switched off to match.
        shelf->SetActive(false);
        pool = &shelf->AddComponent<WeaponPool>();
        drop = &engine::GameObject::Create("Drop Weapons")->GetTransform();
        // The loaded asset also works as a key: Get and SpareCount take it to tell which kind of
        // weapon is meant.
        sword = engine::AssetStore::Load<Weapon>("Weapon/Sword01");
    }

    static engine::Collider& VolumeOf(const Weapon& weapon) {
        return *weapon.GetGameObject().GetComponent<engine::Collider>();
    }
    static bool GlowShown(const Weapon& weapon) {
        return weapon.GetTransform().Find("Glow")->GetGameObject().ActiveSelf();
    }
    // Lying on the floor with its volume on, where the taker's mouth reaches it.
    static void LayBefore(Weapon& weapon, StickMan& taker, Vector3 at) {
        weapon.GetTransform().SetPosition(at);
        weapon.EnableCollider(true);
        // The body goes 3 units off along z, so that the mouth is what meets the weapon. The mouth
        // is placed last, since moving the owner afterwards could carry it away.
        Owner(taker).SetPosition(at + Vector3(0, 0, 3));
        taker.EatCollider()->GetTransform().SetPosition(at + Vector3(0, 0.2f, 0));
    }

    WeaponPool* pool = nullptr;
    engine::Transform* drop = nullptr;
    const Weapon* sword = nullptr;
};

TEST_F(WeaponPoolTest, ASpareHandedOutAgainIsAsAFreshCloneWouldBe) {
    // Nobody ever holds this clone, so it gives the expected value for each property compared
    // below.
    const Weapon& fresh = NewWeapon("Weapon/Sword01");
    Weapon* weapon = pool->Get(sword, *drop);
    StickMan& ann = Spawn("Ann", {20, 0, 20});
    ann.EquipWeapon(*weapon);
    ann.OnHitBoxAniEvent();  // mid-swing: its hit box on
    // Equipping the axe is what lets go of the sword; no call to the pool is needed to return it.
    ann.EquipWeapon(NewWeapon("Weapon/Axe01"));

    ASSERT_FALSE(weapon->IsDestroyed()) << "let go of, it waits in the pool";
    EXPECT_FALSE(weapon->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(pool->SpareCount(*sword), 1u);
    ann.OnHitBoxAniEvent();  // its old holder's swings no longer reach it
    EXPECT_FALSE(weapon->GetGameObject().ActiveInHierarchy());

    Weapon* again = pool->Get(sword, *drop);
    ASSERT_EQ(again, weapon) << "the spare, not a new clone";
    EXPECT_EQ(pool->SpareCount(*sword), 0u);
    EXPECT_TRUE(again->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(again->GetTransform().Parent(), drop);
    EXPECT_FALSE(again->IsEquiped());
    EXPECT_EQ(VolumeOf(*again).Enabled(), VolumeOf(fresh).Enabled());
    EXPECT_EQ(VolumeOf(*again).ExcludeLayers(), VolumeOf(fresh).ExcludeLayers())
        << "mouths can reach it again";
    EXPECT_EQ(again->GetTransform().LocalScale(), fresh.GetTransform().LocalScale());
    EXPECT_EQ(again->GetTransform().LocalRotation(), fresh.GetTransform().LocalRotation());
    EXPECT_EQ(GlowShown(*again), GlowShown(fresh));
    EXPECT_EQ(again->GetTransform().Find("Model")->LocalScale(),
              fresh.GetTransform().Find("Model")->LocalScale())
        << "no longer drawn as held";
}

TEST_F(WeaponPoolTest, ASpareLyingLooseHitsNoOneAndGoesToTheFirstMouth) {
    Calls calls;
    // Ann is the player and has kill credit, so a weapon that kept its link to her could still
    // land hits on Bo after being handed out again.
    StickMan& ann = Spawn("Ann", {20, 0, 20}, "Weapon/Sword01", true, &calls, /*withKillCredit=*/true);
    Weapon* weapon = pool->Get(sword, *drop);
    ann.EquipWeapon(*weapon);
    ann.EquipWeapon(NewWeapon("Weapon/Axe01"));
    Weapon* loose = pool->Get(sword, *drop);
    ASSERT_EQ(loose, weapon);

    StickMan& bo = Spawn("Bo", {0, 0, 0}, "Weapon/Club01", false, &calls);
    Register(bo);
    // Through the middle of Bo's body, where a held blade would hit.
    loose->GetTransform().SetPosition(Owner(bo).Position() + Vector3(0, 1.f, 0));
    loose->EnableCollider(true);
    // Several fixed steps with the weapon inside Bo's body give a wrong hit time to show up.
    for (int i = 0; i < 5; ++i) Step(engine::Time::kFixedDeltaTime);
    EXPECT_EQ(calls.Count("Bo hit"), 0) << "a loose weapon is no one's blade";
    EXPECT_EQ(bo.LifeCount(), data.DefaultLifeCount);

    // Bo moves to (-10, 0, 13) and his mouth to just above the weapon at (-10, 0, 10). The weapon
    // that left his body alone is now taken within one step.
    LayBefore(*loose, bo, {-10, 0, 10});
    Step(engine::Time::kFixedDeltaTime);
    EXPECT_EQ(bo.CurEquipWeapon(), loose);
}

TEST_F(WeaponPoolTest, ASpareMeetsTheTriggerWorldAfterEveryColliderThatCameBeforeIt) {
    // Reserving first makes the spare older than the axe cloned below; without that order the id
    // comparison would prove nothing.
    pool->Reserve({sword}, 1, *drop);
    ASSERT_EQ(pool->SpareCount(*sword), 1u);
    Weapon& axe = NewWeapon("Weapon/Axe01");  // cloned after the spare
    const engine::Ref<Weapon> axeHandle = &axe;  // the axe itself is freed once let go of
    Weapon* spare = pool->Get(sword, *drop);
    // Get must give the spare a new, higher collider id. With the one from its reservation it
    // would still come before the axe.
    EXPECT_GT(VolumeOf(*spare).ColliderId(), VolumeOf(axe).ColliderId());

    // One mouth reaching both at once takes them in the order they entered
    // the world, so it ends up holding the spare, as it would a fresh clone.
    StickMan& taker = Spawn("taker", {0, 0, 0});
    Register(taker);
    const Vector3 at{5, 0, 5};
    LayBefore(axe, taker, at);
    LayBefore(*spare, taker, at);
    // Both contacts fall in this one step: the axe is taken first, then the spare replaces it. In
    // the reverse order the taker would end up with the axe.
    Step(engine::Time::kFixedDeltaTime);
    EXPECT_EQ(taker.CurEquipWeapon(), spare);
    EXPECT_FALSE(axeHandle) << "the axe, taken first, was let go of and had no pool";
}

TEST_F(WeaponPoolTest, ALetGoWeaponWithoutALivePoolIsDestroyed) {
    struct Case {
        const char* name;
        bool adopted;
        bool poolDestroyed;
        bool kept;
    };
    const Case cases[] = {
        {"adopted, pool alive", true, false, true},
        {"adopted, pool gone", true, true, false},
        {"never adopted", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* shelf = engine::GameObject::Create("Another Weapon Pool");
        shelf->SetActive(false);
        // Each case gets a pool of its own because one of them destroys it.
        WeaponPool& own = shelf->AddComponent<WeaponPool>();
        StickMan& ann = Spawn("Ann", {0, 0, 0});
        // Taken while Ann still holds the weapon; whether it is still true at the end tells a kept
        // weapon from a destroyed one.
        const engine::Ref<Weapon> first(ann.CurEquipWeapon());
        if (c.adopted) own.Adopt(*first);
        if (c.poolDestroyed) {
            engine::Destroy(shelf);
            // Gives the destroy a frame to take effect, so that the pool is gone before the weapon
            // is let go.
            Step();
        }
        ann.EquipWeapon(NewWeapon("Weapon/Axe01"));
        Step();
        EXPECT_EQ(static_cast<bool>(first), c.kept);
        if (c.kept) {
            // Asked only when the weapon was kept, since the pool may be gone in the other cases.
            // The adopted weapon itself serves as the key here, not an asset.
            EXPECT_EQ(own.SpareCount(*first), 1u);
        }
        engine::Destroy(&Owner(ann).GetGameObject());
        // Skipped when the case has already destroyed the shelf.
        if (!c.poolDestroyed) engine::Destroy(shelf);
        Step();
    }
}

}  // namespace
