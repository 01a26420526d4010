/*
 * Plays matches from the lobby to a result screen and back, and checks spawning, ranking,
 * respawning, both endings and the saving of the best level. Tests that need other tuning change
 * the shared record before the game starts, then drive frames and taps and judge the outcome from
 * trace events, live views and fighters. The event list grows through a whole test, so checks
 * compare counts from before and after a step, take the latest event, or clear the list between
 * rounds. A reference into that list must not be held while frames run, since a new event can move
 * its storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/arena/BellanceData.h"
#include "game/bots/AIController.h"
#include "game/demo/FrontButton.h"
#include "game/fighters/AI.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/StickManPanel.h"
#include "game/flow/GameFlowManager.h"
#include "game/foundation/ObjectUtility.h"
#include "game/foundation/Trace.h"
#include "game/foundation/UserDataMaanger.h"
#include "game/screens/InGameView.h"
#include "game/screens/LobbyView.h"
#include "game/screens/ResultRankView.h"
#include "game/screens/ResultRewardView.h"
#include "GameSceneFixture.h"

namespace {

using namespace Korvo_Project;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so the result can be compared exactly with what
// a test wrote.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MatchFlowTest : public flow_test::GameSceneFixture {};

TEST_F(MatchFlowTest, TheLobbyComesFirstAndATapStartsAFullMatch) {
    StartGame();
    ASSERT_EQ(Count("state"), 1);
    EXPECT_EQ(Last("state")["name"], "Lobby");
    EXPECT_EQ(static_cast<int>(FindAll<AI>().size()), Data().AISpawnSize);
    EXPECT_EQ(Count("meat_spawn") + Count("box_spawn"), 0);  // nothing to eat or open in the lobby

    TapThrough();
    EXPECT_EQ(Last("state")["name"], "InGame");
    EXPECT_EQ(static_cast<int>(FindAll<AI>().size()), Data().AISpawnSize);
    // Built at once: the interval meat, and a ranking with the player first.
    const Json& start = Last("match_start");
    // No frame runs while start is in use, so the reference stays valid. Matching frame numbers
    // show that the meat came with the match itself and not from a later interval.
    bool meatAtStart = false;
    for (const Json& e : events) meatAtStart |= e["ev"] == "meat_spawn" && e["frame"] == start["frame"];
    EXPECT_TRUE(meatAtStart);
    EXPECT_EQ(events[std::size_t(0)]["frame"] <= start["frame"], true);
    // The first ranking of the whole trace is wanted here, which Last cannot give. That its frame
    // equals the match start also shows that the lobby produced no ranking before it.
    Json firstRank;
    for (const Json& e : events) {
        if (e["ev"] == "rank") {
            firstRank = e;
            break;
        }
    }
    EXPECT_EQ(firstRank["frame"], start["frame"]);
    EXPECT_EQ(firstRank["order"][0], "player");
    EXPECT_EQ(Find<InGameView>()->KillLabel().Text(), "x0");
}

TEST_F(MatchFlowTest, TheFirstBoxComesAfterOneInterval) {
    EnterMatch();
    const float interval = Data().RandomBoxSpawnInterval;
    // The two runs stop 0.1 s before and 0.1 s after the interval ends, so the box has to appear
    // inside that 0.2 s window.
    RunFor(interval - 0.1f);
    EXPECT_EQ(Count("box_spawn"), 0);
    RunFor(0.2f);
    EXPECT_EQ(Count("box_spawn"), 1);
}

TEST_F(MatchFlowTest, TimeOutFreezesTheArenaAndShowsTheRanking) {
    Data().PlayTimeSec = 3.f;
    EnterMatch();
    EXPECT_EQ(LeftTime(), "00:03");
    // The extra 0.05 s is three frames at 60 per second, enough to carry the 3 s clock past its
    // end despite rounding.
    RunFor(3.05f);
    ASSERT_EQ(Count("timeout"), 1);
    EXPECT_NE(Find<ResultRankView>(), nullptr);
    for (const AI* ai : FindAll<AI>()) EXPECT_TRUE(ai->StickMan()->IsPause());
    EXPECT_TRUE(PlayerFighter().IsPause());

    // The counts are taken after the time-out, so whatever spawned during the match does not
    // matter; nine more seconds must add nothing to them.
    const int meats = Count("meat_spawn");
    const int boxes = Count("box_spawn");
    const int ranks = Count("rank");
    RunFor(9.f);
    EXPECT_EQ(Count("meat_spawn"), meats);
    EXPECT_EQ(Count("box_spawn"), boxes);
    EXPECT_EQ(Count("rank"), ranks);
    EXPECT_EQ(Last("result")["screen"], "rank");
    EXPECT_EQ(Last("result")["rank"], PlayerFighter().Rank());
}

TEST_F(MatchFlowTest, ThePlayersDeathStopsOnlyTheClock) {
    EnterMatch();
    Kill(PlayerFighter());
    ASSERT_EQ(Count("player_dead"), 1);
    // Kill runs no frame, so finding the view here proves that the death opens the reward screen
    // directly and does not wait for an update.
    EXPECT_NE(Find<ResultRewardView>(), nullptr);  // in the same frame
    const std::string frozen = LeftTime();
    const int ranks = Count("rank");
    const int meats = Count("meat_spawn");
    // Positions are stored by pool index and compared by the same index below, so both calls to
    // FindAll must return the bots in the same order.
    std::vector<engine::Vector3> before;
    for (AI* ai : FindAll<AI>()) before.push_back(ai->GetTransform().Position());

    RunFor(3.f);
    EXPECT_EQ(LeftTime(), frozen);
    EXPECT_GE(Count("rank"), ranks + 2);
    EXPECT_GT(Count("meat_spawn"), meats);
    int moved = 0;
    const std::vector<AI*> bots = FindAll<AI>();
    // One moving bot is enough: some may happen to stand still, but a paused arena would leave the
    // sum at 0.
    for (std::size_t i = 0; i < bots.size(); ++i) moved += bots[i]->GetTransform().Position() != before[i];
    EXPECT_GT(moved, 0);
    EXPECT_EQ(Last("result")["screen"], "reward");
}

TEST_F(MatchFlowTest, DeadBotsComeBackOnePerHalfSecondInPoolOrder) {
    EnterMatch();
    const std::vector<AI*> bots = FindAll<AI>();
    ASSERT_GE(bots.size(), 4u);
    // Bot 3 dies before bot 1, yet bot 1 is expected back first. Killing them in pool order would
    // not tell pool order from order of death.
    Kill(*bots[3]->StickMan());
    Kill(*bots[1]->StickMan());
    const int respawns = Count("respawn");
    RunFor(0.51f);
    ASSERT_EQ(Count("respawn"), respawns + 1);
    EXPECT_EQ(Last("respawn")["fighter"], bots[1]->StickMan()->GetGameObject().Name());
    // The frame is copied out as a number because the next respawn changes what Last returns. With
    // 60 frames per second, half a second later means 30 frames later.
    const int firstFrame = Last("respawn")["frame"];
    RunFor(0.5f);
    ASSERT_EQ(Count("respawn"), respawns + 2);
    EXPECT_EQ(Last("respawn")["fighter"], bots[3]->StickMan()->GetGameObject().Name());
    EXPECT_EQ(Last("respawn")["frame"].get<int>() - firstFrame, 30);  // the next half-second tick
}

// Each bot's panel is judged by its own placement: neighbours in the pool
// that are off the screen or dead leave it in the crowd, and stay out.
TEST_F(MatchFlowTest, OnlyTheBotsPanelsPlacedInTheLastLayoutTakePartInTheCrowd) {
    EnterMatch();
    const std::vector<AI*> bots = FindAll<AI>();
    ASSERT_GE(bots.size(), 3u);
    AI& farAway = *bots[0];
    AI& onScreen = *bots[1];
    AI& dead = *bots[2];
    const engine::Vector3 player = PlayerFighter().GetTransform().Position();
    // The far bot is moved well out of view, while the other two stand 3 units either side of the
    // player. The dead one is therefore as near as the visible one, and only its death can keep
    // its panel from being placed.
    farAway.GetTransform().SetPosition(player + engine::Vector3(500.f, 0.f, 500.f));
    onScreen.GetTransform().SetPosition(player + engine::Vector3(3.f, 0.f, 0.f));
    dead.GetTransform().SetPosition(player + engine::Vector3(-3.f, 0.f, 0.f));
    Kill(*dead.StickMan());
    // A marker value: a panel that takes part in the crowd gets a new alpha in the next frame,
    // while one left out still holds 0.5.
    constexpr float kUntouched = 0.5f;
    for (AI* bot : {&farAway, &onScreen, &dead}) bot->Panel()->SetCrowdAlpha(kUntouched);

    // The layout is run by hand after the bots have moved, so that the placements are known and
    // asserted before Step lets the crowd work from them.
    engine::UiSystem::Get().UpdateLayout(540.f, 960.f);
    ASSERT_TRUE(onScreen.Panel()->IsPlaced());
    ASSERT_FALSE(farAway.Panel()->IsPlaced());
    ASSERT_FALSE(dead.Panel()->IsPlaced());
    Step();

    EXPECT_NE(onScreen.Panel()->CrowdAlpha(), kUntouched);
    EXPECT_EQ(farAway.Panel()->CrowdAlpha(), kUntouched);
    EXPECT_EQ(dead.Panel()->CrowdAlpha(), kUntouched);
}

TEST_F(MatchFlowTest, EqualLevelsKeepTheirOrderAndAHigherLevelPasses) {
    Data().MeatSpawnInterval = 1e6f;  // nobody levels up but the test
    EnterMatch();
    StickMan& bot = *FindAll<AI>()[0]->StickMan();
    // Both fighters gain one level, so they stay tied and the player must remain first. The bot's
    // second level breaks the tie, and each one-second run leaves time for a fresh ranking.
    PlayerFighter().AddLevel(1);
    bot.AddLevel(1);
    RunFor(1.f);
    EXPECT_EQ(Last("rank")["order"][0], "player");
    bot.AddLevel(1);
    RunFor(1.f);
    EXPECT_EQ(Last("rank")["order"][0], bot.GetGameObject().Name());
    EXPECT_EQ(Last("rank")["order"][1], "player");
}

TEST_F(MatchFlowTest, TheMatchStoresTheLevelOnlyWhenItBeatsTheBest) {
    struct Case {
        int stored;
        int level;
        int kept;
    };
    // The cases are a new best (4 over 3), a tie (4 and 4) and a lower result (2 under 6); only
    // the first may change the stored value.
    for (const Case c : {Case{3, 4, 4}, Case{4, 4, 4}, Case{6, 2, 6}}) {
        SCOPED_TRACE(c.stored);
        engine::Preferences::SetInt(UserDataMaanger::BEST_SCORE_KEY, c.stored);
        engine::Preferences::Flush();
        // Without this, Last could find a state or best_score event from the previous case.
        events.clear();
        EnterMatch();
        // The player starts a match at level 1, so a case with level 4 adds 3.
        PlayerFighter().AddLevel(c.level - 1);
        Kill(PlayerFighter());
        TapThrough();
        EXPECT_EQ(Last("state")["name"], "Lobby");
        EXPECT_EQ(Last("best_score")["before"], c.stored);
        EXPECT_EQ(UserDataMaanger::BestScore(), c.kept);
        // Reloading drops what is held in memory, so the next check sees what really reached the
        // store.
        engine::Preferences::Reload();
        EXPECT_EQ(engine::Preferences::GetInt(UserDataMaanger::BEST_SCORE_KEY), c.kept);
        engine::Destroy(flow);
        Step();
    }
}

TEST_F(MatchFlowTest, TheScoreIsKeptWhenTheGameClosesOnTheResultScreen) {
    for (const bool timeOut : {true, false}) {
        SCOPED_TRACE(timeOut ? "time-out" : "death");
        Data().PlayTimeSec = 2.f;
        UserDataMaanger::SetBestScore(0);
        // Each ending gets its own folder, so the 5 saved in the first round cannot pass for the
        // result of the second.
        engine::Preferences::SetDirectory(TempDir() / (timeOut ? "prefs-timeout" : "prefs-death"));
        EnterMatch();
        // Level 1 plus 4 gives the 5 expected from the store in both rounds.
        PlayerFighter().AddLevel(4);
        if (timeOut) {
            RunFor(2.05f);
        } else {
            Kill(PlayerFighter());
        }
        RunFor(1.6f);
        // The two views are unrelated pointer types, so one is cast to void* to give the
        // conditional a common type.
        ASSERT_NE(timeOut ? static_cast<void*>(Find<ResultRankView>()) : Find<ResultRewardView>(), nullptr);
        // The player closes the game here, without a tap.
        engine::Engine::Get().Reset();
        engine::Preferences::Reload();
        EXPECT_EQ(engine::Preferences::GetInt(UserDataMaanger::BEST_SCORE_KEY), 5);
    }
}

TEST_F(MatchFlowTest, ADamagedSaveIsKeptAsideTheGamePlaysAndTheNewScoreIsSaved) {
    engine::ErrorReport::SetQuiet(true);
    const fs::path folder = TempDir() / "damaged";
    // The texts fail in different ways: some are not complete JSON, one is an array instead of an
    // object, and others hold a value that is not a usable score, such as 99999999999, which is
    // beyond a 32-bit int, a negative number or a string.
    const std::string cases[] = {
        R"({"best_score_key": 1)",
        "garbage \xff\xfe",
        "",
        R"(["best_score_key", 12])",
        R"({"best_score_key": 99999999999})",
        R"({"best_score_key": -5})",
        R"({"best_score_key": "7"})",
    };
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged);
        // The folder is shared by the cases, so the copy kept aside by the previous one has to go
        // first.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before SetDirectory points the store at it.
        std::ofstream(folder / "preferences.json", std::ios::binary) << damaged;
        engine::Preferences::SetDirectory(folder);
        // Each case begins with a best of 0, so the level 3 reached below (1 plus 2) counts as a
        // new best.
        UserDataMaanger::SetBestScore(0);
        events.clear();

        EnterMatch();
        EXPECT_EQ(Find<LobbyView>(), nullptr);
        PlayerFighter().AddLevel(2);
        Kill(PlayerFighter());
        TapThrough();
        const engine::GameObject& line =
            Find<LobbyView>()->GetTransform().Find("Save Problem")->GetGameObject();
        EXPECT_TRUE(line.ActiveInHierarchy());
        EXPECT_EQ(line.GetComponentInChildren<engine::TextLabel>()->Text(),
                  "An old save could not be read and was kept aside.");
        EXPECT_EQ(ReadFile(folder / "preferences.damaged.json"), damaged);
        engine::Preferences::Reload();
        EXPECT_EQ(engine::Preferences::GetInt(UserDataMaanger::BEST_SCORE_KEY), 3);
        engine::Destroy(flow);
        Step();
    }
}

TEST_F(MatchFlowTest, TheStartUpCheckReadsEveryFileTheLobbyAndBothEndingsOfAMatchNeed) {
    // Emptying the store first means that the paths recorded below are those the check itself
    // loaded.
    engine::AssetStore::Clear();
    GameContent::Check();
    const std::vector<std::string> checked = engine::AssetStore::LoadedPaths();
    Data().PlayTimeSec = 2.f;
    EnterMatch();
    engine::Input::QueueKeyDown(engine::KeyCode::T);  // the tank dropped by hand
    Step();
    Kill(PlayerFighter());
    TapThrough();  // the reward screen back to the lobby
    TapThrough();
    RunFor(2.05f);
    TapThrough();  // the ranking screen back to the lobby
    ASSERT_EQ(Count("match_start"), 2);
    ASSERT_EQ(Last("state")["name"], "Lobby");
    std::vector<std::string> unchecked;
    // set_difference needs both lists sorted, so this relies on the order LoadedPaths returns.
    // What remains are the files that play loaded and the check did not.
    std::ranges::set_difference(engine::AssetStore::LoadedPaths(), checked, std::back_inserter(unchecked));
    // Without the name file the bots are numbered; it is no reason to stop.
    EXPECT_EQ(unchecked, std::vector<std::string>{AIController::NAME_DATA_PATH});
}

TEST_F(MatchFlowTest, ASecondMatchStartsFromNothing) {
    Data().PlayTimeSec = 2.f;
    EnterMatch();
    // Raising the level to 3 makes the later check for level 1 meaningful.
    PlayerFighter().AddLevel(2);
    RunFor(2.05f);
    ASSERT_EQ(Count("timeout"), 1);
    TapThrough();  // the ranking screen back to the lobby
    ASSERT_EQ(Last("state")["name"], "Lobby");
    EXPECT_EQ(Find<ResultRankView>(), nullptr);
    TapThrough();  // and into a new match
    ASSERT_EQ(Count("match_start"), 2);
    // TapThrough stops as soon as the new state begins, so the clock still shows the full 2 s.
    EXPECT_EQ(LeftTime(), "00:02");
    EXPECT_EQ(Find<ResultRankView>(), nullptr);
    EXPECT_EQ(Find<ResultRewardView>(), nullptr);
    EXPECT_EQ(PlayerFighter().Level(), 1);
    EXPECT_EQ(Find<Player>()->KillCount(), 0);
    EXPECT_EQ(Find<InGameView>()->KillLabel().Text(), "x0");
    // The drop parent is a root of the scene, outside the flow object, so it is counted among the
    // roots. A second one would mean that the first match left its own behind.
    int dropParents = 0;
    for (const engine::GameObject* root : engine::Scene::Active().Roots()) dropParents += root->Name() == "Drop Weapons";
    EXPECT_EQ(dropParents, 1);
    EXPECT_EQ(FindAll<InGameView>().size(), 1u);
    EXPECT_EQ(FindAll<Player>().size(), 1u);
}

}  // namespace
