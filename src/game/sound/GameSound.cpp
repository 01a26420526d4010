/*
 * Turns moments of a match into calls on the one audio system, each with its sound and, where it
 * matters, a place or a pitch. Hits and deaths choose between a placed and an unplaced sound in
 * PlayFor; the other moments have one fixed way to be heard. Pitches are worked out afresh from
 * the level, second or step passed in, so only the sound references are kept here. The mute state
 * lives in the audio system, with a saved copy that ToggleMute rewrites and ApplySavedMute brings
 * back.
 */
#include "game/sound/GameSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/Trace.h"
#include "game/foundation/UserDataMaanger.h"

namespace Korvo_Project {
namespace {

constexpr float EAT_PITCH_STEP = 0.015f;
constexpr float EAT_PITCH_MAX = 1.5f;
constexpr float CLOCK_TICK_PITCH_STEP = 0.06f;
constexpr float POP_IN_PITCH_STEP = 0.12f;

// Each found once: a crowd asks for thousands of sounds a frame.
engine::SoundRef g_eat{GameSound::SOUND_EAT};
engine::SoundRef g_hit{GameSound::SOUND_HIT};
engine::SoundRef g_playerHit{GameSound::SOUND_PLAYER_HIT};
engine::SoundRef g_kill{GameSound::SOUND_KILL};
engine::SoundRef g_death{GameSound::SOUND_DEATH};
engine::SoundRef g_playerDeath{GameSound::SOUND_PLAYER_DEATH};
engine::SoundRef g_levelUp{GameSound::SOUND_LEVEL_UP};
engine::SoundRef g_cameraZoom{GameSound::SOUND_CAMERA_ZOOM};
engine::SoundRef g_boxBreak{GameSound::SOUND_BOX_BREAK};
engine::SoundRef g_weaponPickup{GameSound::SOUND_WEAPON_PICKUP};
engine::SoundRef g_clockTick{GameSound::SOUND_CLOCK_TICK};
engine::SoundRef g_timeOut{GameSound::SOUND_TIME_OUT};
engine::SoundRef g_popIn{GameSound::SOUND_POP_IN};

engine::AudioSystem& Audio() {
    return engine::AudioSystem::Get();
}

engine::Vector3 Where(const StickMan& fighter) {
    return fighter.GetTransform().Position();
}

// The player's own moments have their own sounds, heard the same wherever
// the camera is; a bot's are heard from where it stands.
void PlayFor(const StickMan& fighter, engine::SoundRef& players, engine::SoundRef& bots) {
    if (fighter.IsPlayer()) {
        Audio().Play(players);
    } else {
        Audio().PlayAt(bots, Where(fighter));
    }
}

}  // namespace

// Level 1 and anything below it give the plain pitch of 1. Level 11 gives 1 + 0.015 * 10 = 1.15;
// level 34 gives 1.495, and from level 35 on the cap of 1.5 holds.
float GameSound::EatPitch(int level) {
    return std::min(EAT_PITCH_MAX, 1.f + EAT_PITCH_STEP * static_cast<float>(std::max(0, level - 1)));
}

// With 5 seconds left the pitch is 1; with 1 left it is 1 + 0.06 * 4 = 1.24.
float GameSound::ClockTickPitch(int secondsLeft) {
    return 1.f + CLOCK_TICK_PITCH_STEP * static_cast<float>(CLOCK_TICK_SECONDS - secondsLeft);
}

void GameSound::MeatEaten(const StickMan& eater) {
    Audio().PlayAt(g_eat, Where(eater), EatPitch(eater.Level()));
}

void GameSound::Hit(const StickMan& victim) {
    PlayFor(victim, g_playerHit, g_hit);
}

void GameSound::Kill() {
    Audio().Play(g_kill);
}

void GameSound::Death(const StickMan& fighter) {
    PlayFor(fighter, g_playerDeath, g_death);
}

void GameSound::LevelUp() {
    Audio().Play(g_levelUp);
}

void GameSound::CameraZoom() {
    Audio().Play(g_cameraZoom);
}

void GameSound::BoxBreak(const engine::Vector3& position) {
    Audio().PlayAt(g_boxBreak, position);
}

void GameSound::WeaponTaken(const StickMan& taker) {
    Audio().PlayAt(g_weaponPickup, Where(taker));
}

void GameSound::ClockPassed(float before, float after) {
    // One tick for each whole second crossed, however long the frame.
    for (int second = CLOCK_TICK_SECONDS; second >= 1; --second) {
        const auto mark = static_cast<float>(second);
        // A frame that ends exactly on a second ticks once: 3.2 to 3 plays the tick, and the next
        // frame, which starts at 3, does not repeat it. A long frame from 3.2 to 1.9 plays those
        // of 3 and 2, each at its own pitch.
        if (before > mark && after <= mark) Audio().Play(g_clockTick, ClockTickPitch(second));
    }
}

void GameSound::TimeOut() {
    Audio().Play(g_timeOut);
}

// Step 0 is the plain pitch and step 2 gives 1.24; no cap applies here.
void GameSound::PopIn(int step) {
    Audio().Play(g_popIn, 1.f + POP_IN_PITCH_STEP * static_cast<float>(step));
}

bool GameSound::IsMuted() {
    return Audio().Muted();
}

void GameSound::ToggleMute() {
    // Flips what the audio system does now, not the saved value, so ApplySavedMute has to come
    // first for a toggle to turn the saved choice around.
    const bool muted = !Audio().Muted();
    Audio().SetMuted(muted);
    UserDataMaanger::SaveSoundMuted(muted);
    if (Trace::Enabled("mute")) Trace::Event("mute").Add("muted", muted ? 1 : 0);
}

void GameSound::ApplySavedMute() {
    Audio().SetMuted(UserDataMaanger::IsSoundMuted());
}

}  // namespace Korvo_Project
