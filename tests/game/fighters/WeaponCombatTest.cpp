/*
 * Plays out weapon hits and pickups over stepped frames. Attack animations swing the held weapon,
 * trigger contacts land hits or hand a ground weapon to a mouth, and the outcome is read from a
 * call log, life counts and the attack speed parameter. A fighter can be hit only once it is
 * registered, so the tests register their targets and leave one out on purpose. One collider per
 * weapon serves both as pickup volume on the ground and as hit box in the hand.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "game/fighters/ObjectLayer.h"

namespace {

using engine::Vector3;

// Swings driven by the real attack animation and the real trigger world.
class WeaponCombatTest : public fighters_test::FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        // Set before any test spawns a fighter; the expected logs of three hits and then a death
        // rest on this number.
        data.DefaultLifeCount = 3;
    }

    // A victim one step in front of the attacker, facing away so that its
    // own swings miss.
    StickMan& VictimInFrontOf(StickMan& attacker, Calls& calls, const char* name = "victim") {
        StickMan& victim =
            Spawn(name, Owner(attacker).Position() + Vector3(0, 0, 1.f), "Weapon/Sword01", false, &calls);
        Register(victim);
        return victim;
    }

    // Returns a reference, so the weapon's own object has to carry a collider.
    static engine::Collider& HitBoxOf(Weapon& weapon) {
        return *weapon.GetGameObject().GetComponent<engine::Collider>();
    }
};

TEST_F(WeaponCombatTest, ABotDiesInThreeSwingsEachSwingHittingOnce) {
    Calls calls;
    StickMan& attacker = Spawn("attacker", {0, 0, 0}, "Weapon/Club01");
    StickMan& victim = VictimInFrontOf(attacker, calls);
    std::vector<double> hitTimes;
    calls.log.reserve(8);
    // The attack parameter is read as swings per second, so its inverse is the expected time
    // between hits: at 1.25 a swing takes 0.8 s.
    const float swing = 1.f / Param(attacker, StickMan::ANI_HASH_ATK);

    // Stops at the death; the cap of 600 frames ends a run in which the victim survives, and the
    // assertion after the loop then reports it.
    for (int frame = 0; frame < 600 && !victim.IsDaed(); ++frame) {
        const std::size_t before = calls.log.size();
        Step();
        // Comparing the hit count with the times already stored notes the time in the frame where
        // a new hit shows up.
        if (calls.Count("victim hit") > static_cast<int>(hitTimes.size()))
            hitTimes.push_back(engine::Time::Now());
        // The last hit and the death it causes may fall in the same frame, so more than one entry
        // per frame has to be allowed.
        ASSERT_LE(calls.log.size() - before, 3u);
    }
    ASSERT_TRUE(victim.IsDaed());
    EXPECT_EQ(calls.log, (std::vector<std::string>{"victim hit", "victim hit", "victim hit", "victim dead"}));
    ASSERT_EQ(hitTimes.size(), 3u);
    // Standing still inside the box is not a new hit: one per swing.
    EXPECT_NEAR(hitTimes[1] - hitTimes[0], swing, 0.05);
    EXPECT_NEAR(hitTimes[2] - hitTimes[1], swing, 0.05);
    EXPECT_FALSE(Owner(victim).GetGameObject().ActiveSelf());
}

TEST_F(WeaponCombatTest, OnlyThePlayersWeaponCarriesKillCredit) {
    struct Case {
        bool attackerIsPlayer;
        std::vector<std::string> log;
    };
    // The player flag and the kill credit are switched together. With them on, the attacker's own
    // entry follows the victim's death, making five entries instead of four.
    const Case cases[] = {
        {true, {"victim hit", "victim hit", "victim hit", "victim dead", "attacker killed"}},
        {false, {"victim hit", "victim hit", "victim hit", "victim dead"}},
    };
    for (const Case& c : cases) {
        Calls calls;
        StickMan& attacker = Spawn("attacker", {0, 0, 0}, "Weapon/Sword01", c.attackerIsPlayer, &calls,
                                   /*withKillCredit=*/c.attackerIsPlayer);
        Register(attacker);
        StickMan& victim = VictimInFrontOf(attacker, calls);
        RunFor(5.f);
        EXPECT_TRUE(victim.IsDaed());
        EXPECT_EQ(calls.log, c.log) << (c.attackerIsPlayer ? "player" : "bot");
        engine::Destroy(&Owner(attacker).GetGameObject());
        engine::Destroy(&Owner(victim).GetGameObject());
        // The registry is a shared instance that outlasts the fighters of one case, so it is
        // emptied by hand before the next pair spawns on the same spot.
        Korvo_Project::CollisionManager::Instance().ClearAllStickManCollider();
        Step();
    }
}

TEST_F(WeaponCombatTest, AWeaponNeverHitsItsHolderAndNobodyUnregistered) {
    Calls calls;
    StickMan& lone = Spawn("lone", {0, 0, 0}, "Weapon/Tank01", false, &calls);
    Register(lone);
    // A lobby fighter: swinging at a neighbour nobody registered.
    StickMan& neighbour = Spawn("neighbour", {0, 0, 1.f}, "Weapon/Sword01", false, &calls);
    RunFor(4.f);
    // Both fighters write to the same log, so one check covers two rules: the registered fighter
    // is not struck by its own weapon, and the neighbour in front of it is not struck because it
    // is unregistered.
    EXPECT_TRUE(calls.log.empty());
    EXPECT_EQ(lone.LifeCount(), data.DefaultLifeCount);
    EXPECT_EQ(neighbour.LifeCount(), data.DefaultLifeCount);
}

TEST_F(WeaponCombatTest, AGroundWeaponGoesToTheFirstMouthAndSwapsTheBonus) {
    StickMan& taker = Spawn("taker", {0, 0, 0}, "Weapon/Sword01");
    StickMan& other = Spawn("other", {1.2f, 0, 0}, "Weapon/Sword01");
    Register(taker);
    Register(other);
    Step();
    // The handle turns false once the weapon is destroyed, which a plain pointer could not show
    // after the swap.
    const engine::Ref<Weapon> sword = taker.CurEquipWeapon();
    const float attackBefore = Param(taker, StickMan::ANI_HASH_ATK);

    // Lying across the taker's mouth only.
    Weapon& tank = NewWeapon("Weapon/Tank01");
    const Vector3 mouth = taker.EatCollider()->GetTransform().Position();
    // The weapon's origin lies one unit back from the mouth along z, so it is its volume that
    // reaches the mouth.
    tank.GetTransform().SetPosition(mouth - Vector3(0, 0, 1.0f));
    tank.GetTransform().SetRotation(engine::Rotation::Euler(0, 0, 0));
    // Contacts are worked out on fixed steps, so the wait is counted in those rather than in
    // frames.
    RunFor(2 * engine::Time::kFixedDeltaTime);

    EXPECT_EQ(taker.CurEquipWeapon(), &tank);
    EXPECT_EQ(other.CurEquipWeapon()->GetGameObject().Name(), "Sword01");
    EXPECT_FALSE(sword) << "the old weapon is destroyed";
    // The earlier value already holds the sword's bonus of 0.3, which the swap must take out
    // before adding the tank's. With 1.3 before and a tank bonus of 0.1, the result would be 1.3 +
    // 0.1 - 0.3 = 1.1.
    EXPECT_NEAR(Param(taker, StickMan::ANI_HASH_ATK), attackBefore + tank.AttackSpeed() - 0.3f, 1e-5f);
    EXPECT_EQ(tank.GetTransform().Parent(),
              taker.GetTransform().Find("Hips/Spine/ArmR/ForearmR/WeaponMount"));
    EXPECT_EQ(tank.GetTransform().LocalPosition(), Vector3(0.f));
    EXPECT_EQ(tank.GetTransform().LocalScale(), Vector3(1.f));

    // Held, it leaves mouths out of its contacts and nothing else.
    EXPECT_EQ(HitBoxOf(tank).ExcludeLayers(), 1u << Korvo_Project::ObjectLayer::EatCollider());

    // The hit-box events now switch the new weapon only.
    taker.OffHitBoxAniEvent();
    EXPECT_FALSE(HitBoxOf(tank).Enabled());
    taker.OnHitBoxAniEvent();
    EXPECT_TRUE(HitBoxOf(tank).Enabled());
}

TEST_F(WeaponCombatTest, TwoMouthsOnOneWeaponInOneStepGiveItToOneOfThem) {
    StickMan& left = Spawn("left", {-0.25f, 0, 0}, "Weapon/Sword01");
    StickMan& right = Spawn("right", {0.25f, 0, 0}, "Weapon/Sword01");
    Register(left);
    Register(right);
    Step();
    Weapon& tank = NewWeapon("Weapon/Tank01");
    const Vector3 between =
        (left.EatCollider()->GetTransform().Position() + right.EatCollider()->GetTransform().Position()) *
        0.5f;
    // The fighters stand 0.5 units apart and the tank is centred between their mouths, so both
    // reach it in the same step.
    tank.GetTransform().SetPosition(between - Vector3(0, 0, 1.0f));
    RunFor(2 * engine::Time::kFixedDeltaTime);
    const bool leftTook = left.CurEquipWeapon() == &tank;
    const bool rightTook = right.CurEquipWeapon() == &tank;
    // Which fighter wins is left open. What must hold is that exactly one does and the other keeps
    // its sword.
    EXPECT_NE(leftTook, rightTook);
    StickMan& other = leftTook ? right : left;
    EXPECT_EQ(other.CurEquipWeapon()->GetGameObject().Name(), "Sword01");
}

TEST_F(WeaponCombatTest, SwappingWeaponsNeverPilesUpBonuses) {
    StickMan& fighter = Spawn("f", {0, 0, 0}, "Weapon/Sword01");
    // Taking off the sword's 0.3 leaves the bare attack speed, so each expected value in the loop
    // is built from that, one upgrade and the current weapon alone.
    const float start = Param(fighter, StickMan::ANI_HASH_ATK) - 0.3f;
    fighter.AddLevel(1);
    // The club comes twice in a row, so a swap for the same kind must also take out the old bonus.
    // If bonuses piled up, the tank's pass would already be too high by the spear's.
    for (const char* path : {"Weapon/Spear01", "Weapon/Tank01", "Weapon/Club01", "Weapon/Club01"}) {
        Weapon& weapon = NewWeapon(path);
        fighter.EquipWeapon(weapon);
        EXPECT_NEAR(Param(fighter, StickMan::ANI_HASH_ATK),
                    start + data.UpgradeAttackSpeed + weapon.AttackSpeed(), 1e-5f)
            << path;
    }
}

TEST_F(WeaponCombatTest, AWeaponInFlightCannotBeTaken) {
    StickMan& fighter = Spawn("f", {0, 0, 0}, "Weapon/Sword01");
    Register(fighter);
    Weapon& flying = NewWeapon("Weapon/Axe01");
    // The switched-off collider is what stands for flight here: lying right at the mouth, the axe
    // still makes no contact.
    flying.EnableCollider(false);
    flying.GetTransform().SetPosition(fighter.EatCollider()->GetTransform().Position() - Vector3(0, 0, 0.4f));
    RunFor(0.2f);
    EXPECT_EQ(fighter.CurEquipWeapon()->GetGameObject().Name(), "Sword01");
    flying.EnableCollider(true);  // landed
    // Nothing has moved since the collider was off, so switching it on must be enough to start a
    // contact.
    RunFor(2 * engine::Time::kFixedDeltaTime);
    EXPECT_EQ(fighter.CurEquipWeapon(), &flying);
}

}  // namespace
