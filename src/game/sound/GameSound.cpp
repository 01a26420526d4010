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

engine::AudioSystem& Audio() {
    return engine::AudioSystem::Get();
}

engine::Vector3 Where(const StickMan& fighter) {
    return fighter.GetTransform().Position();
}

}  // namespace

float GameSound::EatPitch(int level) {
    return std::min(EAT_PITCH_MAX, 1.f + EAT_PITCH_STEP * static_cast<float>(std::max(0, level - 1)));
}

float GameSound::ClockTickPitch(int secondsLeft) {
    return 1.f + CLOCK_TICK_PITCH_STEP * static_cast<float>(CLOCK_TICK_SECONDS - secondsLeft);
}

void GameSound::MeatEaten(const StickMan& eater) {
    Audio().PlayAt(SOUND_EAT, Where(eater), EatPitch(eater.Level()));
}

void GameSound::Hit(const StickMan& victim) {
    if (victim.IsPlayer()) {
        Audio().Play(SOUND_PLAYER_HIT);
    } else {
        Audio().PlayAt(SOUND_HIT, Where(victim));
    }
}

void GameSound::Kill() {
    Audio().Play(SOUND_KILL);
}

void GameSound::Death(const StickMan& fighter) {
    if (fighter.IsPlayer()) {
        Audio().Play(SOUND_PLAYER_DEATH);
    } else {
        Audio().PlayAt(SOUND_DEATH, Where(fighter));
    }
}

void GameSound::LevelUp() {
    Audio().Play(SOUND_LEVEL_UP);
}

void GameSound::CameraZoom() {
    Audio().Play(SOUND_CAMERA_ZOOM);
}

void GameSound::BoxBreak(const engine::Vector3& position) {
    Audio().PlayAt(SOUND_BOX_BREAK, position);
}

void GameSound::WeaponTaken(const StickMan& taker) {
    Audio().PlayAt(SOUND_WEAPON_PICKUP, Where(taker));
}

void GameSound::ClockPassed(float before, float after) {
    // One tick for each whole second crossed, however long the frame.
    for (int second = CLOCK_TICK_SECONDS; second >= 1; --second) {
        const auto mark = static_cast<float>(second);
        if (before > mark && after <= mark) Audio().Play(SOUND_CLOCK_TICK, ClockTickPitch(second));
    }
}

void GameSound::TimeOut() {
    Audio().Play(SOUND_TIME_OUT);
}

void GameSound::PopIn(int step) {
    Audio().Play(SOUND_POP_IN, 1.f + POP_IN_PITCH_STEP * static_cast<float>(step));
}

bool GameSound::IsMuted() {
    return Audio().Muted();
}

void GameSound::ToggleMute() {
    const bool muted = !Audio().Muted();
    Audio().SetMuted(muted);
    UserDataMaanger::SaveSoundMuted(muted);
    if (Trace::Enabled()) Trace::Event("mute").Add("muted", muted ? 1 : 0);
}

void GameSound::ApplySavedMute() {
    Audio().SetMuted(UserDataMaanger::IsSoundMuted());
}

}  // namespace Korvo_Project
