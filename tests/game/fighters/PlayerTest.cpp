/*
 * Builds the player from its template and checks what Init sets up, how hits and level-ups reach
 * the panel and the callbacks, and how the lobby version behaves. Unlike a bot, a player stands
 * still after Init until something steers it; SetLobby makes it wander by itself. Log entries come
 * from the callbacks given to Init, while hit effects are gathered in the fixture's own list.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/fighters/Player.h"
#include "game/foundation/ObjectUtility.h"

namespace {

using engine::Vector3;
using Korvo_Project::EEffectType;
using Korvo_Project::Player;

class PlayerTest : public fighters_test::FighterFixture {
protected:
    struct Effect {
        EEffectType type;
        Vector3 point;
        float scale;
    };

    // Without a log the three event callbacks are null, but effects are recorded either way. The
    // effect callback points at the fixture, whose list outlasts the test body.
    Player& MakePlayer(Calls* calls = nullptr) {
        Player* player =
            Korvo_Project::ObjectUtility::LoadAndInstantiate<Player>("Character/Player", nullptr);
        player->Init(data, calls ? calls->Note("level up") : nullptr, calls ? calls->Note("dead") : nullptr,
                     calls ? calls->Note("killed") : nullptr,
                     [this](EEffectType type, Vector3 point, float scale) {
                         effects.push_back({type, point, scale});
                     });
        return *player;
    }
    static engine::Transform& Panel(Player& player) { return *player.GetTransform().Find("Panel"); }
    static engine::Slider& Bar(Player& player) {
        return *Panel(player).Find("HPBar")->GetGameObject().GetComponent<engine::Slider>();
    }
    static engine::TextLabel& Label(Player& player, const char* path) {
        return *Panel(player).Find(path)->GetGameObject().GetComponent<engine::TextLabel>();
    }

    std::vector<Effect> effects;
};

TEST_F(PlayerTest, InitStandsThePlayerAtTheCentreReadyAndStill) {
    Player& player = MakePlayer();
    StickMan& fighter = *player.StickMan();
    EXPECT_EQ(player.GetTransform().Position(), Vector3(0.f));
    // The player object and its stick-man sit on different layers, and the mouth on a third.
    EXPECT_EQ(player.GetGameObject().Layer(), engine::Layers::NameToLayer("Player"));
    EXPECT_EQ(fighter.GetGameObject().Layer(), engine::Layers::NameToLayer("StickMan"));
    EXPECT_EQ(fighter.EatCollider()->GetGameObject().Layer(), engine::Layers::NameToLayer("EatCollider"));
    EXPECT_TRUE(fighter.IsPlayer());
    EXPECT_EQ(fighter.GetGameObject().Name(), "player");
    EXPECT_EQ(fighter.LifeCount(), data.DefaultLifeCount);
    EXPECT_EQ(fighter.Level(), 1);
    EXPECT_EQ(fighter.CurEquipWeapon()->GetGameObject().Name(), "Sword01");
    EXPECT_EQ(player.KillCount(), 0);
    EXPECT_EQ(Label(player, "Name").Text(), "player");
    EXPECT_EQ(Label(player, "Level").Text(), "Lv.1");
    EXPECT_FLOAT_EQ(Bar(player).Value(), static_cast<float>(data.DefaultLifeCount));
    RunFor(1.f);
    EXPECT_EQ(player.GetTransform().Position(), Vector3(0.f)) << "nothing moves until the match steers it";
    // SetKillCount replaces the count and does not add to it, so the caller passes the old value
    // plus one.
    player.SetKillCount(player.KillCount() + 1);
    EXPECT_EQ(player.KillCount(), 1);
}

TEST_F(PlayerTest, AHitCutsTheBarAndSpawnsAnEffectThatGrowsWithTheFighter) {
    Calls calls;
    Player& player = MakePlayer(&calls);
    // Position and scale are moved off their defaults so that the effect's values can be traced to
    // them: it appears at the player's position, and a local scale of 1.5 gives an effect scale of
    // 3.
    player.GetTransform().SetPosition({2, 0, 1});
    player.GetTransform().SetLocalScale(Vector3(1.5f));
    // No attacker's callback is needed for a hit. One life goes, so the bar drops by exactly 1.
    player.StickMan()->Hit(nullptr);
    EXPECT_FLOAT_EQ(Bar(player).Value(), static_cast<float>(data.DefaultLifeCount - 1));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].type, EEffectType::Hit);
    EXPECT_EQ(effects[0].point, Vector3(2, 0, 1));
    EXPECT_FLOAT_EQ(effects[0].scale, 3.f);
}

TEST_F(PlayerTest, ALevelUpBouncesTheLabelAndThenTellsTheMatch) {
    Calls calls;
    Player& player = MakePlayer(&calls);
    player.StickMan()->AddLevel(1);
    EXPECT_EQ(Label(player, "Level").Text(), "Lv.2");
    EXPECT_EQ(calls.log, (std::vector<std::string>{"level up"}));
    // Half of the 0.14 s bounce, where the label is near its peak of 1.2. Frames of 1/60 s don't
    // land exactly on that moment, hence the looser bound of 1.15.
    RunFor(0.07f);
    EXPECT_GT(Label(player, "Level").GetTransform().LocalScale().x, 1.15f);
}

TEST_F(PlayerTest, TheLobbyPlayerWandersWithItsOwnTimingsHarmlessAndWithoutAPanel) {
    Player* player = Korvo_Project::ObjectUtility::LoadAndInstantiate<Player>("Character/Player", nullptr);
    // Init accepts null for each of its callbacks, as the lobby has no match to tell.
    player->Init(data, nullptr, nullptr, nullptr, nullptr);
    player->SetLobby();
    StickMan& fighter = *player->StickMan();
    EXPECT_FALSE(Panel(*player).GetGameObject().ActiveSelf());
    EXPECT_FALSE(fighter.CurEquipWeapon()->GetGameObject().GetComponent<engine::Collider>()->Enabled());

    const Vector3 start = player->GetTransform().Position();
    // One minute of frames. A 2 s turn and a 1 s pause make the longest cycle, 3 s, which alone
    // would give about 20 turns; random shorter ones bring the count above that.
    const TurnStretches stretches = WatchTurns(fighter, 60 * 60);
    const std::vector<int>& turns = stretches.turns;
    const std::vector<int>& pauses = stretches.pauses;
    EXPECT_GT(glm::length(player->GetTransform().Position() - start), 1.f);
    ASSERT_GT(turns.size(), 20u);
    // Frames at 60 per second; a frame of slack at either end.
    for (const int frames : turns) EXPECT_LE(frames, 2 * 60 + 1);
    // Pauses last 0.5 to 1 s here, against up to 2 s for a bot, while turns may take 2 s instead
    // of 1.5. The first pause is left out of the check.
    for (std::size_t i = 1; i < pauses.size(); ++i) {
        EXPECT_GE(pauses[i], 30 - 1);
        EXPECT_LE(pauses[i], 60 + 2);
    }
}

}  // namespace
