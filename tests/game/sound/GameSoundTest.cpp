// The game's moments as heard: the whole game scene on the manual clock with
// the null sound device, read through the "sound" events of the trace.
#include "game/sound/GameSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Errors.h"
#include "engine/platform/NullAudioDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/fighters/AI.h"
#include "game/flow/GameSceneFixture.h"
#include "game/screens/LobbyView.h"
#include "game/sound/SoundSwitch.h"
#include "game/sound/SoundTrace.h"

namespace {

using namespace Korvo_Project;
using flow_test::Json;

// Listens to the game through SoundTrace, which is hooked up as the voice observer and leaves a
// "sound" event for each sound played. The tests drive the scene, then filter the recorded events
// by name. The observer is attached after the base fixture is ready and detached before it is torn
// down.
class GameSoundTest : public flow_test::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::AudioSystem::Get().SetVoiceObserver(&SoundTrace::Instance());
    }
    void TearDown() override {
        engine::AudioSystem::Get().SetVoiceObserver(nullptr);
        GameSceneFixture::TearDown();
    }
    // The game scene as its builder makes it: the sound switch beside the flow.
    void StartScene() {
        engine::GameObject::Create("SoundSwitch")->AddComponent<SoundSwitch>();
        StartGame();
    }
    // Returns copies in the order they were recorded, so neighbours can be compared by time.
    std::vector<Json> Sounds(const std::string& name) const {
        std::vector<Json> found;
        for (const Json& e : events) {
            if (e["ev"] == "sound" && e["name"] == name) found.push_back(e);
        }
        return found;
    }
    // Queues press and release together; the caller must step a frame before the key has any
    // effect.
    static void PressM() {
        engine::Input::QueueKeyDown(engine::KeyCode::M);
        engine::Input::QueueKeyUp(engine::KeyCode::M);
    }
    // Next to the player, so that the camera sees it.
    AI& BotBesidePlayer() const {
        // Always the first bot found, so a test that needs another one takes a later index.
        AI& bot = *FindAll<AI>()[0];
        bot.GetTransform().SetPosition(Find<Player>()->GetTransform().Position() +
                                       engine::Vector3(3.f, 0.f, 0.f));
        return bot;
    }
};

TEST_F(GameSoundTest, EveryMomentHasItsSoundInTheContentAndEverySoundAMoment) {
    // Starts the count at zero, so that any error seen below comes from loading the content.
    engine::ErrorReport::ResetCount();
    UseContent(KORVO_SOURCE_CONTENT_DIR);
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 0) << engine::ErrorReport::LastError();
    const engine::SoundBank& bank = engine::AudioSystem::Get().Bank();
    for (const std::string_view name : GameSound::ALL_SOUNDS) EXPECT_GE(bank.Find(name), 0) << name;
    // With every listed name found above, an equal count means the bank holds no sound that the
    // list lacks.
    EXPECT_EQ(bank.Count(), static_cast<int>(GameSound::ALL_SOUNDS.size()));
}

TEST_F(GameSoundTest, TheClockTicksThroughItsLastFiveSecondsThenTheTimeOutAndTheRankingPopsIn) {
    // Set before the match is entered, so that the match starts with it.
    Data().PlayTimeSec = 7.f;
    EnterMatch();
    // A tenth of a second before the end of the 7 s match, the time-out must not have sounded.
    RunFor(6.9f);
    EXPECT_EQ(Sounds("TimeOut").size(), 0u);
    // Now at 8.9 s, which leaves 1.9 s after the end for the ranking's three pops.
    RunFor(2.f);
    const std::vector<Json> ticks = Sounds("ClockTick");
    // Ticks come with 5, 4, 3, 2 and 1 seconds left, at about 2 to 6 s of the match. The time-out
    // follows one second after the last, in place of a sixth tick.
    ASSERT_EQ(ticks.size(), 5u);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i]["clock"].get<double>() - ticks[i - 1]["clock"].get<double>(), 1.0, 0.02);
        // Each tick must be higher than the one before, not just different.
        EXPECT_GT(ticks[i]["pitch"].get<double>(), ticks[i - 1]["pitch"].get<double>());
    }
    ASSERT_EQ(Sounds("TimeOut").size(), 1u);
    EXPECT_NEAR(Sounds("TimeOut")[0]["clock"].get<double>() - ticks.back()["clock"].get<double>(), 1.0, 0.02);
    EXPECT_EQ(Sounds("PopIn").size(), 3u);
    for (const Json& e : Sounds("PopIn"))
        EXPECT_GE(e["clock"].get<double>(), Sounds("TimeOut")[0]["clock"].get<double>());
}

TEST_F(GameSoundTest, ThePlayersOwnHitsAndDeathSoundApartFromTheBotsInTheArena) {
    // With two lives the first hit only hurts and the second kills, so both sounds can be told
    // apart.
    Data().DefaultLifeCount = 2;
    EnterMatch();
    AI& bot = BotBesidePlayer();
    AI& farBot = *FindAll<AI>()[1];
    farBot.GetTransform().SetPosition({1000.f, 0.f, 1000.f});
    Step();
    bot.StickMan()->Hit(nullptr);
    farBot.StickMan()->Hit(nullptr);
    PlayerFighter().Hit(nullptr);
    Step();
    ASSERT_EQ(Sounds("Hit").size(), 1u) << "the bot out of sight is not heard";
    // A bot's hit is placed in the world and panned by its position; the player's own hit is
    // unplaced and louder.
    EXPECT_EQ(Sounds("Hit")[0]["placed"], 1);
    EXPECT_GT(Sounds("Hit")[0]["x"].get<double>(), 0.0) << "the bot stands right of the player";
    ASSERT_EQ(Sounds("PlayerHit").size(), 1u);
    EXPECT_EQ(Sounds("PlayerHit")[0]["placed"], 0);
    EXPECT_GT(Sounds("PlayerHit")[0]["gain"].get<double>(), Sounds("Hit")[0]["gain"].get<double>());

    // Takes the bot's last life, so this hit is heard as a death.
    bot.StickMan()->Hit(nullptr);
    Step();
    EXPECT_EQ(Sounds("Death").size(), 1u);
    Kill(PlayerFighter());
    Step();
    EXPECT_EQ(Sounds("PlayerDeath").size(), 1u);
}

TEST_F(GameSoundTest, EveryLevelOfThePlayerIsHeardAndTheFifthZoomsTheCamera) {
    EnterMatch();
    // Brings the player from level 1 to 4, one sound per level and still short of the zoom.
    for (int i = 0; i < 3; ++i) {
        PlayerFighter().AddLevel(1);
        RunFor(0.25f);
    }
    EXPECT_EQ(Sounds("LevelUp").size(), 3u);
    EXPECT_EQ(Sounds("CameraZoom").size(), 0u);
    PlayerFighter().AddLevel(1);  // level 5: the first zoom step of the shipped tuning
    Step();
    EXPECT_EQ(Sounds("CameraZoom").size(), 1u);
    // Everybody's pop rises a little with the eater's level, within bounds.
    EXPECT_GT(GameSound::EatPitch(20), GameSound::EatPitch(2));
    EXPECT_FLOAT_EQ(GameSound::EatPitch(1), 1.f);
    // Even at an absurd level the pitch stays at or below 1.5.
    EXPECT_LE(GameSound::EatPitch(1000), 1.5f);
}

TEST_F(GameSoundTest, TheMuteFromTheKeyOrTheLobbysSwitchIsKeptAcrossARestart) {
    StartScene();
    LobbyView& lobby = *Find<LobbyView>();
    const engine::Image& icon =
        *lobby.GetTransform().Find("Sound/Icon")->GetGameObject().GetComponent<engine::Image>();
    // Kept as the picture of the unmuted state. After the restart it is only compared, never
    // dereferenced.
    const engine::Sprite* soundOn = icon.GetSprite();
    ASSERT_FALSE(GameSound::IsMuted());
    PressM();
    Step();
    EXPECT_TRUE(GameSound::IsMuted());
    EXPECT_NE(icon.GetSprite(), soundOn) << "the switch shows the key's mute";

    // The lobby's switch sits above its tap-to-start: it unmutes and starts nothing.
    RunFor(1.6f);  // the fade from black takes taps until it is over
    engine::Input::QueueTap(
        ScreenCentreOf(*lobby.GetTransform().Find("Sound")->GetGameObject().GetComponent<engine::Button>()));
    RunFor(1.f);
    EXPECT_FALSE(GameSound::IsMuted());
    EXPECT_EQ(icon.GetSprite(), soundOn);
    EXPECT_EQ(Sounds("Tap").size(), 1u);
    // Only the lobby's own state has been recorded; a tap that went through would have added
    // another.
    EXPECT_EQ(Count("state"), 1) << "the switch's tap went on to the tap-to-start";
    // Mutes again, so that the restart has a setting to bring back.
    PressM();
    Step();
    ASSERT_TRUE(GameSound::IsMuted());

    // A fresh start of the game: the world, the sound and the preferences read anew.
    engine::Engine::Get().Reset();
    // The reset clears the mute in memory, which proves that the mute seen after StartScene() was
    // read from the preferences.
    ASSERT_FALSE(GameSound::IsMuted());
    engine::Preferences::Reload();
    // Drops the first run's events, so the final count covers the second run alone.
    events.clear();
    StartScene();
    EXPECT_TRUE(GameSound::IsMuted());
    EXPECT_NE(Find<LobbyView>()
                  ->GetTransform()
                  .Find("Sound/Icon")
                  ->GetGameObject()
                  .GetComponent<engine::Image>()
                  ->GetSprite(),
              soundOn);
    TapThrough();
    EXPECT_EQ(Last("state")["name"], "InGame");
    RunFor(2.f);
    // Neither the taps out of the lobby nor two seconds of the match may leave a sound event while
    // muted.
    EXPECT_EQ(Count("sound"), 0);
}

}  // namespace
