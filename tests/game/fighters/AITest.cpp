/*
 * Makes bots from the "Character/AI" template and checks, frame by frame, how they wander, meet a
 * wall, die, come back, pause, level up and stand in the lobby. A bot is created and initialised
 * in one call and walks from that moment, so each test then only advances time and reads the bot's
 * transform, its fighter or its panel. Settings come from the fixture's shared data, which a test
 * must change before it makes the bot. Most limits are seconds turned into frames at 60 a second,
 * with a frame or two of slack.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/fighters/AI.h"
#include "game/fighters/HitFlash.h"
#include "game/foundation/ObjectUtility.h"

namespace {

using engine::Vector3;
using Korvo_Project::AI;
using Korvo_Project::HitFlash;

// The helpers look up children by name and use the result unchecked, so the names here must match
// those in the bot's template.
class AITest : public fighters_test::FighterFixture {
protected:
    // On return the bot has already taken its first step, so its position is no longer exactly
    // `spawnPoint`. Without `calls` it gets no death callback; with it, a death logs the name
    // followed by " dead".
    AI& MakeBot(const std::string& name, Vector3 spawnPoint, Calls* calls = nullptr) {
        AI* bot = Korvo_Project::ObjectUtility::LoadAndInstantiate<AI>("Character/AI", nullptr);
        bot->Init(data, name, spawnPoint, calls ? calls->Note(name + " dead") : nullptr, nullptr, nullptr);
        return *bot;
    }
    static engine::Transform& Panel(AI& bot) { return *bot.GetTransform().Find("Panel"); }
    static engine::Slider& Bar(AI& bot) {
        return *Panel(bot).Find("HPBar")->GetGameObject().GetComponent<engine::Slider>();
    }
    static engine::TextLabel& Label(AI& bot, const char* path) {
        return *Panel(bot).Find(path)->GetGameObject().GetComponent<engine::TextLabel>();
    }
    // Works the speed back from the animator's run parameter instead of from a setting: a
    // parameter of 0.8 means 1 unit a second plus the fixed correction. It holds for the moment of
    // the call, so read it while the bot is running.
    static float WalkSpeed(AI& bot) {
        return Param(*bot.StickMan(), StickMan::ANI_HASH_RUN) / 0.8f + StickMan::CORRECTION_MOVE_SPEED;
    }
};

TEST_F(AITest, ABotWalksFromTheFrameItIsMadeAndNeverStops) {
    // The distance expected below scales with DeltaTime(); if that were zero, a bot that stood
    // still would pass too.
    Step();
    AI& bot = MakeBot("Bob", {3, 0, -2});
    const Vector3 spawn(3, 0, -2);
    EXPECT_EQ(bot.StickMan()->GetGameObject().Name(), "Bob");
    EXPECT_NE(bot.GetGameObject().Layer(), engine::Layers::NameToLayer("Player"));
    EXPECT_NEAR(glm::length(bot.GetTransform().Position() - spawn),
                WalkSpeed(bot) * engine::Time::DeltaTime(), 1e-4f)
        << "the first step runs inside Init";
    // Two seconds of frames. Within one frame the path is straight, so the length stays the same
    // even while the bot turns.
    for (int frame = 0; frame < 120; ++frame) {
        const Vector3 before = bot.GetTransform().Position();
        Step();
        EXPECT_NEAR(glm::length(bot.GetTransform().Position() - before), WalkSpeed(bot) / 60.f, 1e-4f);
    }
}

TEST_F(AITest, TurnsLastAtMostOneAndAHalfSecondsAndComeHalfASecondToTwoApart) {
    AI& bot = MakeBot("Bob", {0, 0, 0});
    // Far from every wall: nothing interrupts the wandering.
    const TurnStretches stretches = WatchTurns(*bot.StickMan(), 60 * 60);
    // Even the slowest rhythm, 90 frames of turning and 120 of pause, fits about 17 times into the
    // 3600 frames watched, so more than 15 turns holds for every random sequence.
    ASSERT_GT(stretches.turns.size(), 15u);
    for (const int frames : stretches.turns) EXPECT_LE(frames, 90 + 1);
    // Starts at 1, so the first recorded pause is not held to the limits.
    for (std::size_t i = 1; i < stretches.pauses.size(); ++i) {
        EXPECT_GE(stretches.pauses[i], 30 - 1);
        EXPECT_LE(stretches.pauses[i], 120 + 2);
    }
}

TEST_F(AITest, AWallCutsATurnShortAndSendsTheBotStraightToTheCentreForTwoSeconds) {
    engine::GameObject* wall = engine::GameObject::Create("wall");
    wall->SetLayer(engine::Layers::NameToLayer("Wall"));
    wall->GetTransform().SetPosition({8.6f, 0, 0});
    // The wall's near face lies at x = 8.6 - 0.5 = 8.1, a tenth of a unit from where the bot
    // spawns.
    wall->AddComponent<engine::BoxCollider>().SetSize({1.f, 3.f, 30.f});

    AI& bot = MakeBot("Bob", {8, 0, 0});  // its first turn has just begun
    StickMan& fighter = *bot.StickMan();
    RunFor(2 * engine::Time::kFixedDeltaTime);
    ASSERT_TRUE(fighter.IsLoseCtrl());
    const Vector3 heading = fighter.GetTransform().Forward();
    // From (8, 0, 0) the centre lies straight along -x.
    EXPECT_NEAR(heading.x, -1.f, 1e-3f);
    const Vector3 start = bot.GetTransform().Position();
    RunFor(1.9f);
    EXPECT_TRUE(fighter.IsLoseCtrl());
    EXPECT_NEAR(glm::dot(fighter.GetTransform().Forward(), heading), 1.f, 1e-6f) << "no turning meanwhile";
    const Vector3 walked = bot.GetTransform().Position() - start;
    EXPECT_NEAR(walked.x, -WalkSpeed(bot) * 1.9f, 0.1f);
    // 1.9 s and then 0.2 s bracket the two-second limit: control is still lost at the first check
    // and back at the second.
    RunFor(0.2f);
    EXPECT_FALSE(fighter.IsLoseCtrl());
}

TEST_F(AITest, AKilledBotComesBackFullAtItsNewPlaceWithLevelAndWeapon) {
    data.DefaultLifeCount = 3;
    Calls calls;
    AI& bot = MakeBot("Bob", {0, 0, 0}, &calls);
    StickMan& fighter = *bot.StickMan();
    fighter.AddLevel(1);
    Weapon* weapon = fighter.CurEquipWeapon();
    // Three hits use up the three lives; the log must then hold exactly one entry, so the death is
    // reported once.
    for (int i = 0; i < 3; ++i) fighter.Hit(nullptr);
    ASSERT_EQ(calls.log, (std::vector<std::string>{"Bob dead"}));
    EXPECT_FLOAT_EQ(Bar(bot).Value(), 0.f);
    const Vector3 diedAt = bot.GetTransform().Position();
    RunFor(1.f);
    EXPECT_EQ(bot.GetTransform().Position(), diedAt) << "the death ended its walk";

    bot.Respawn(data, {4, 0, 4});
    EXPECT_TRUE(bot.GetGameObject().ActiveSelf());
    EXPECT_FALSE(fighter.IsDaed());
    EXPECT_EQ(fighter.LifeCount(), 3);
    EXPECT_FLOAT_EQ(Bar(bot).Value(), 3.f);
    EXPECT_EQ(fighter.Level(), 2);
    EXPECT_EQ(Label(bot, "Level").Text(), "Lv.2");
    EXPECT_EQ(fighter.CurEquipWeapon(), weapon);
    EXPECT_EQ(fighter.GetGameObject().Name(), "Bob");
    // Walking again from the respawn call on (turns may bend the path).
    RunFor(0.5f);
    const float walked = glm::length(bot.GetTransform().Position() - Vector3(4, 0, 4));
    // Half a second of frames plus the step taken inside Respawn is the longest possible straight
    // path. The lower bound, half of that half second's walk, leaves room for a bend.
    EXPECT_LE(walked, WalkSpeed(bot) * (0.5f + 1.f / 60.f) + 1e-4f);
    EXPECT_GT(walked, WalkSpeed(bot) * 0.25f);
}

// A bot keeps its fighter's flash between hits: each hit must still light
// that bot's own fighter, before and after a death and a respawn.
TEST_F(AITest, EveryHitOfABotFlashesItsOwnFighterOnlyAcrossDeathAndRespawn) {
    // Two lives, so that A's second hit below is the one that kills it.
    data.DefaultLifeCount = 2;
    AI& a = MakeBot("A", {-3, 0, 0});
    AI& b = MakeBot("B", {3, 0, 0});
    const auto flash = [](AI& bot) { return bot.StickMan()->GetGameObject().GetComponent<HitFlash>(); };
    ASSERT_TRUE(flash(a) && flash(b));
    // Checks both bots each time, so a hit that lights the other bot's fighter fails as surely as
    // one that lights none.
    const auto expectPlaying = [&](bool playsA, bool playsB, const char* when) {
        EXPECT_EQ(flash(a)->IsPlaying(), playsA) << when;
        EXPECT_EQ(flash(b)->IsPlaying(), playsB) << when;
    };
    const float past = flash(a)->Duration() + 0.1f;

    a.StickMan()->Hit(nullptr);
    expectPlaying(true, false, "A hit");
    RunFor(past);
    b.StickMan()->Hit(nullptr);
    expectPlaying(false, true, "B hit");
    RunFor(past);
    a.StickMan()->Hit(nullptr);  // its last life
    ASSERT_TRUE(a.StickMan()->IsDaed());
    a.Respawn(data, {-3, 0, 0});
    RunFor(past);
    expectPlaying(false, false, "A back");
    a.StickMan()->Hit(nullptr);
    expectPlaying(true, false, "A hit after coming back");
}

TEST_F(AITest, APausedBotNeitherTurnsNorWalks) {
    AI& bot = MakeBot("Bob", {0, 0, 0});
    RunFor(0.5f);
    bot.StickMan()->SetPause(true);
    const Vector3 position = bot.GetTransform().Position();
    const engine::Quaternion heading = bot.StickMan()->GetTransform().Rotation();
    // Longer than the two seconds that can pass between turns, so an unpaused bot would have
    // turned by now.
    RunFor(3.f);
    EXPECT_EQ(bot.GetTransform().Position(), position);
    EXPECT_EQ(bot.StickMan()->GetTransform().Rotation(), heading);
}

TEST_F(AITest, ABotsLevelUpChangesTheTextWithoutABounce) {
    AI& bot = MakeBot("Bob", {0, 0, 0});
    bot.StickMan()->AddLevel(1);
    EXPECT_EQ(Label(bot, "Level").Text(), "Lv.2");
    // Looks at the scale after every step, since a bounce would show only in the frames between
    // its start and its end.
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_FLOAT_EQ(Label(bot, "Level").GetTransform().LocalScale().x, 1.f);
    }
}

TEST_F(AITest, ALobbyBotIsNamelessHarmlessWithoutPanelAndWalksAsFast) {
    AI& bot = MakeBot("", {0, 0, 0});
    bot.SetLobby();
    StickMan& fighter = *bot.StickMan();
    EXPECT_EQ(fighter.GetGameObject().Name(), "");
    EXPECT_EQ(Label(bot, "Name").Text(), "");
    EXPECT_FALSE(Panel(bot).GetGameObject().ActiveSelf());
    // With its collider off, the weapon can touch nobody.
    EXPECT_FALSE(fighter.CurEquipWeapon()->GetGameObject().GetComponent<engine::Collider>()->Enabled());
    const Vector3 before = bot.GetTransform().Position();
    Step();
    EXPECT_NEAR(glm::length(bot.GetTransform().Position() - before), WalkSpeed(bot) / 60.f, 1e-4f);
}

}  // namespace
