/*
 * Tests the fighter itself, without the bot or player object that normally steers it. Its owner is
 * a bare object, so it walks or turns when a test calls SetPosition or SetRotation, apart from the
 * turn a wall forces on it. Movement, scale and the active flag belong to the owner, the heading
 * to the fighter, and the speeds are read from the animator's parameters. Lives, callbacks,
 * pausing and respawning are checked in the order in which a match would meet them.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"

namespace {

using engine::Vector3;

class StickManTest : public fighters_test::FighterFixture {
protected:
    static Vector3 Heading(StickMan& stickMan) { return stickMan.GetTransform().Forward(); }

    // A solid wall 1 thick in x and 20 long in z. The collider is returned so that a test can
    // switch it off and on to cause a new contact.
    engine::BoxCollider& Wall(Vector3 position) {
        engine::GameObject* wall = engine::GameObject::Create("wall");
        wall->SetLayer(engine::Layers::NameToLayer("Wall"));
        wall->GetTransform().SetPosition(position);
        auto& box = wall->AddComponent<engine::BoxCollider>();
        box.SetSize({1.f, 3.f, 20.f});
        box.SetIsTrigger(false);
        return box;
    }
};

TEST_F(StickManTest, StartSpeedsShareOneDrawAndOnlyThePlayerGetsTheCheat) {
    const float swordBonus = engine::AssetStore::Load<Weapon>("Weapon/Sword01")->AttackSpeed();
    for (const bool isPlayer : {false, true}) {
        // The start speeds contain a random share, so several fighters are drawn for each kind.
        for (int i = 0; i < 10; ++i) {
            StickMan& fighter = Spawn("f", {0, 0, 0}, "Weapon/Sword01", isPlayer);
            // Undoes what the animator parameters add: run is the move speed times 0.8, attack is
            // the attack speed plus the weapon's bonus.
            const float moveSpeed = Param(fighter, StickMan::ANI_HASH_RUN) / 0.8f;
            const float attackSpeed = Param(fighter, StickMan::ANI_HASH_ATK) - swordBonus;
            // What is left after the tuning values is the random share, from 0 to 0.1. The attack
            // speed must leave the same rest: if the move speed is 0.04 above its default, so is
            // the attack speed.
            const float r = moveSpeed - data.DefaultMoveSpeed - (isPlayer ? data.PlayerCheatMoveSpeed : 0.f);
            EXPECT_GE(r, -1e-5f);
            EXPECT_LE(r, 0.1f + 1e-5f);
            EXPECT_NEAR(
                attackSpeed - data.DefaultAttackSpeed - (isPlayer ? data.PlayerCheatAttackSpeed : 0.f), r,
                1e-5f);

            // Each frame's walk adds the fixed correction to the move speed.
            Step();
            // Measured after the frame, so that the distance comes from the one SetPosition call,
            // which moves the owner along the heading by one frame's walk.
            const Vector3 before = Owner(fighter).Position();
            fighter.SetPosition();
            const Vector3 walked = Owner(fighter).Position() - before;
            EXPECT_NEAR(walked.z, (moveSpeed + 2.5f) * engine::Time::DeltaTime(), 1e-5f);
            EXPECT_NEAR(walked.x, 0.f, 1e-6f);
            EXPECT_EQ(fighter.Level(), 1);
            EXPECT_EQ(fighter.LifeCount(), data.DefaultLifeCount);
            EXPECT_EQ(Owner(fighter).LocalScale(), Vector3(1.f));
            // Removed at once, so that the next fighter doesn't start on top of this one.
            engine::Destroy(&Owner(fighter).GetGameObject());
        }
    }
}

TEST_F(StickManTest, TheHeadingFollowsTheJoystickDirectionAtOnce) {
    StickMan& fighter = Spawn("f", {0, 0, 0});
    struct Case {
        engine::Vector2 direction;
        Vector3 heading;
    };
    // The order matters, as each case starts from the heading the last one left. Joystick x maps
    // to world x and y to world z, and length doesn't count: (0.3, 0) turns as far as (1, 0), and
    // (-2, 2) becomes (-0.707, 0.707).
    const Case cases[] = {
        {{0, 1}, {0, 0, 1}},
        {{1, 0}, {1, 0, 0}},
        {{0.3f, 0}, {1, 0, 0}},
        {{0, 0}, {1, 0, 0}},  // zero keeps the heading
        {{0, -1}, {0, 0, -1}},
        {{-2, 2}, {-0.70710677f, 0, 0.70710677f}},
        {{1e-6f, 0}, {-0.70710677f, 0, 0.70710677f}},  // below the dead zone
    };
    for (const Case& c : cases) {
        // No frame runs between the call and the check, so the turn has to be complete on return.
        fighter.SetRotation(c.direction);
        const Vector3 heading = Heading(fighter);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(heading[axis], c.heading[axis], 1e-5f) << c.direction.x << "," << c.direction.y;
        }
    }
}

TEST_F(StickManTest, EachLevelAddsOneGrowthStepAndTellsTheController) {
    Calls calls;
    StickMan& fighter = Spawn("f", {0, 0, 0}, "Weapon/Sword01", false, &calls);
    const float run = Param(fighter, StickMan::ANI_HASH_RUN);
    const float attack = Param(fighter, StickMan::ANI_HASH_ATK);
    // Four single levels and one jump of five take the level from 1 to 10, yet make five calls.
    // Growth and the level callback follow the calls, so speeds and scale gain five steps and not
    // nine.
    for (int i = 0; i < 4; ++i) fighter.AddLevel(1);
    fighter.AddLevel(5);  // still one growth step
    EXPECT_EQ(fighter.Level(), 10);
    EXPECT_EQ(calls.Count("f level"), 5);
    EXPECT_NEAR(Param(fighter, StickMan::ANI_HASH_RUN), run + 5 * data.UpgradeMoveSpeed * 0.8f, 1e-5f);
    EXPECT_NEAR(Param(fighter, StickMan::ANI_HASH_ATK), attack + 5 * data.UpgradeAttackSpeed, 1e-5f);
    EXPECT_NEAR(Owner(fighter).LocalScale().y, 1.f + 5 * data.UpgradeScale, 1e-5f);
}

TEST_F(StickManTest, TheLastLifeKillsAfterTheHitAndCreditsTheAttackerAfterTheDeath) {
    data.DefaultLifeCount = 3;  // whatever the shipped tuning gives
    Calls calls;
    StickMan& victim = Spawn("v", {0, 0, 0}, "Weapon/Sword01", false, &calls);
    bool activeWhenDeathHandled = false;
    // Runs in place of an attacker's kill callback and records what it can see: the death must
    // already be logged, and the owner's active flag picks the text. The plain "credit" expected
    // below therefore proves that the owner was switched off first.
    const StickMan::Callback credit = [&] {
        activeWhenDeathHandled = calls.Count("v dead") == 1;
        calls.log.push_back(Owner(victim).GetGameObject().ActiveSelf() ? "credit while active" : "credit");
    };
    victim.Hit(credit);
    victim.Hit(credit);
    // Hits that don't kill never call the credit callback.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"v hit", "v hit"}));
    EXPECT_FALSE(victim.IsDaed());
    victim.Hit(credit);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"v hit", "v hit", "v hit", "v dead", "credit"}));
    EXPECT_TRUE(activeWhenDeathHandled);
    EXPECT_TRUE(victim.IsDaed());
    EXPECT_FALSE(Owner(victim).GetGameObject().ActiveSelf());

    // A dead fighter ignores hits: no hit, death or credit is logged again, so one death can't be
    // credited twice.
    victim.Hit(credit);  // a second blade in the same step
    EXPECT_EQ(calls.log.size(), 5u);

    // Changed before the second Spawn, as the victim above already has its lives. With a single
    // life the first hit kills, and a null credit callback is accepted even then.
    data.DefaultLifeCount = 1;
    StickMan& frail = Spawn("w", {3, 0, 0}, "Weapon/Sword01", false, &calls);
    frail.Hit(nullptr);
    EXPECT_TRUE(frail.IsDaed());
    EXPECT_EQ(calls.Count("w dead"), 1);
}

TEST_F(StickManTest, DeathHandlersSeeTheFighterStillInPlace) {
    engine::GameObject* owner = engine::GameObject::Create("v");
    auto* rig = engine::AssetStore::Load<StickMan>("Character/StickMan");
    StickMan& victim = *engine::AssetStore::Instantiate(rig, &owner->GetTransform());
    bool activeAtDeath = false;
    // Init is called by hand because Spawn's death callback can just write to a log, while this
    // one must look at the owner during the call. The other callbacks stay null, and hits work
    // without a weapon in hand.
    victim.Init(
        owner->GetTransform(), data, nullptr, [&] { activeAtDeath = owner->ActiveInHierarchy(); }, nullptr,
        nullptr, false);
    for (int i = 0; i < data.DefaultLifeCount; ++i) victim.Hit(nullptr);
    EXPECT_TRUE(activeAtDeath);
    // The owner is switched off after the death callback returns, so a handler can still read its
    // position.
    EXPECT_FALSE(owner->ActiveSelf());
}

TEST_F(StickManTest, APausedFighterIgnoresMovementAndFreezesItsSwingUntilResumed) {
    StickMan& fighter = Spawn("f", {0, 0, 0});
    auto* animator = fighter.GetGameObject().GetComponent<engine::Animator>();
    auto* hitBox = fighter.CurEquipWeapon()->GetGameObject().GetComponent<engine::BoxCollider>();
    // Stop inside a hit window: the box is on and stays on through the pause.
    const float speed = Param(fighter, StickMan::ANI_HASH_ATK);
    // Dividing by the attack parameter reaches the same point of the swing whatever speed was
    // drawn: 0.5 s at a speed of 1, 0.25 s at 2.
    RunFor(0.5f / speed);
    ASSERT_TRUE(hitBox->Enabled());

    fighter.SetPause(true);
    EXPECT_TRUE(fighter.IsPause());
    EXPECT_FALSE(animator->Enabled());
    const Vector3 position = Owner(fighter).Position();
    // Both calls are made while paused and must have no effect. The 2 s between them would carry a
    // running swing out of its hit window, so a box that is still on shows that the animation
    // stood still.
    fighter.SetRotation({1, 0});
    RunFor(2.f);
    fighter.SetPosition();
    EXPECT_EQ(Owner(fighter).Position(), position);
    EXPECT_NEAR(fighter.GetTransform().Forward().z, 1.f, 1e-6f);
    EXPECT_TRUE(hitBox->Enabled());

    const float run = Param(fighter, StickMan::ANI_HASH_RUN);
    fighter.SetPause(false);
    EXPECT_TRUE(animator->Enabled());
    // Resuming brings back the same speeds, with no new random draw.
    EXPECT_FLOAT_EQ(Param(fighter, StickMan::ANI_HASH_RUN), run);
    EXPECT_FLOAT_EQ(Param(fighter, StickMan::ANI_HASH_ATK), speed);
    fighter.SetRotation({1, 0});
    EXPECT_NEAR(fighter.GetTransform().Forward().x, 1.f, 1e-6f);
    // Time spent paused doesn't count for the swing: the same span again, taken from where it
    // stopped, leaves the hit window.
    RunFor(0.5f / speed);
    EXPECT_FALSE(hitBox->Enabled()) << "the swing goes on after the pause";
}

TEST_F(StickManTest, AWallTurnsABotToTheCentreForTwoSecondsOnce) {
    StickMan& bot = Spawn("bot", {6, 0, 3});
    // The near face is at x = 6.1, beside the bot at x = 6. The wall runs from z = -10 to 10, so
    // it covers the bot's z of 3.
    engine::BoxCollider& wall = Wall({6.6f, 0, 0});
    RunFor(engine::Time::kFixedDeltaTime);  // the first physics step
    EXPECT_TRUE(bot.IsLoseCtrl());
    // The bot hasn't moved, as nothing calls SetPosition, so the way to the centre is its start
    // position negated.
    const Vector3 toCentre = glm::normalize(Vector3(-6, 0, -3));
    EXPECT_NEAR(glm::dot(bot.GetTransform().Forward(), toCentre), 1.f, 1e-5f);

    // A second contact within the two seconds changes nothing.
    RunFor(1.f);
    // SetRotation still turns a fighter that has lost control. The new heading would visibly
    // change if a second contact turned it to the centre again.
    bot.SetRotation({0, 1});
    // The bot stands still, so the wall is switched off for one physics step and on again to make
    // a new contact.
    wall.SetEnabled(false);
    RunFor(engine::Time::kFixedDeltaTime);
    wall.SetEnabled(true);
    RunFor(engine::Time::kFixedDeltaTime);
    EXPECT_NEAR(bot.GetTransform().Forward().z, 1.f, 1e-5f) << "no second turn";
    // 1.9 s and two physics steps have now passed since the first contact, and the next 0.1 s
    // crosses the 2 s mark. Had the second contact restarted the time, control would still be lost
    // at the end.
    RunFor(0.9f);
    EXPECT_TRUE(bot.IsLoseCtrl());
    RunFor(0.1f);
    EXPECT_FALSE(bot.IsLoseCtrl());
}

TEST_F(StickManTest, ThePlayersFighterIgnoresWalls) {
    StickMan& player = Spawn("player", {6, 0, 3}, "Weapon/Sword01", true);
    // Spawn's isPlayer flag leaves the owner's layer alone, so the layer is set here to match a
    // real player.
    Owner(player).GetGameObject().SetLayer(engine::Layers::NameToLayer("Player"));
    Wall({6.6f, 0, 0});
    RunFor(0.5f);
    // Half a second spans many physics steps beside the wall, and none takes control or changes
    // the heading.
    EXPECT_FALSE(player.IsLoseCtrl());
    EXPECT_NEAR(player.GetTransform().Forward().z, 1.f, 1e-6f);
}

TEST_F(StickManTest, ARespawnedFighterKeepsItsGrowthAndWeaponWithFullLives) {
    StickMan& bot = Spawn("bot", {0, 0, 0}, "Weapon/Axe01");
    bot.AddLevel(1);
    bot.AddLevel(1);
    Weapon* weapon = bot.CurEquipWeapon();
    const Vector3 scale = Owner(bot).LocalScale();
    const float run = Param(bot, StickMan::ANI_HASH_RUN);
    const float attack = Param(bot, StickMan::ANI_HASH_ATK);
    for (int i = 0; i < data.DefaultLifeCount; ++i) bot.Hit(nullptr);
    ASSERT_TRUE(bot.IsDaed());
    Step();

    // Death switched the owner off and Respawn is called on the fighter alone, so the caller
    // switches the owner on first.
    Owner(bot).GetGameObject().SetActive(true);
    bot.Respawn(data);
    EXPECT_FALSE(bot.IsDaed());
    EXPECT_FALSE(bot.IsLoseCtrl());
    EXPECT_EQ(bot.LifeCount(), data.DefaultLifeCount);
    EXPECT_EQ(bot.Level(), 3);
    EXPECT_EQ(Owner(bot).LocalScale(), scale);
    EXPECT_EQ(bot.CurEquipWeapon(), weapon);
    // Speeds equal to the old ones show that Respawn neither draws a new random share nor drops
    // the two growth steps.
    EXPECT_FLOAT_EQ(Param(bot, StickMan::ANI_HASH_RUN), run);
    EXPECT_FLOAT_EQ(Param(bot, StickMan::ANI_HASH_ATK), attack);
}

}  // namespace
