#pragma once

#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace Korvo_Project {

class StickMan;

// Every moment of a match that is heard, by the name of its sound in
// content/Audio (where designers tune how each one sounds). Sounds of the
// arena are placed where they happen; the player's own, the clock's and the
// screens' are heard the same wherever the camera is. The screens' buttons
// name their tap sound in their templates.
class GameSound {
public:
    static constexpr std::string_view SOUND_EAT = "Eat";
    static constexpr std::string_view SOUND_HIT = "Hit";
    static constexpr std::string_view SOUND_PLAYER_HIT = "PlayerHit";
    static constexpr std::string_view SOUND_KILL = "Kill";
    static constexpr std::string_view SOUND_DEATH = "Death";
    static constexpr std::string_view SOUND_PLAYER_DEATH = "PlayerDeath";
    static constexpr std::string_view SOUND_LEVEL_UP = "LevelUp";
    static constexpr std::string_view SOUND_CAMERA_ZOOM = "CameraZoom";
    static constexpr std::string_view SOUND_BOX_BREAK = "BoxBreak";
    static constexpr std::string_view SOUND_WEAPON_PICKUP = "WeaponPickup";
    static constexpr std::string_view SOUND_TAP = "Tap";
    static constexpr std::string_view SOUND_CLOCK_TICK = "ClockTick";
    static constexpr std::string_view SOUND_TIME_OUT = "TimeOut";
    static constexpr std::string_view SOUND_POP_IN = "PopIn";
    static constexpr std::array<std::string_view, 14> ALL_SOUNDS{
        SOUND_EAT,          SOUND_HIT,        SOUND_PLAYER_HIT,  SOUND_KILL,      SOUND_DEATH,
        SOUND_PLAYER_DEATH, SOUND_LEVEL_UP,   SOUND_CAMERA_ZOOM, SOUND_BOX_BREAK, SOUND_WEAPON_PICKUP,
        SOUND_TAP,          SOUND_CLOCK_TICK, SOUND_TIME_OUT,    SOUND_POP_IN};

    // The clock ticks through its last seconds.
    static constexpr int CLOCK_TICK_SECONDS = 5;

    // The pop rises a little with every level, up to an octave and a half.
    static float EatPitch(int level);
    // Each tick of the last seconds a little higher than the one before.
    static float ClockTickPitch(int secondsLeft);

    static void MeatEaten(const StickMan& eater);
    // The player's own hit is its own, louder sound.
    static void Hit(const StickMan& victim);
    static void Kill();
    static void Death(const StickMan& fighter);
    static void LevelUp();
    static void CameraZoom();
    static void BoxBreak(const engine::Vector3& position);
    static void WeaponTaken(const StickMan& taker);
    // Between two frames the clock went from `before` to `after` seconds left.
    static void ClockPassed(float before, float after);
    static void TimeOut();
    // The result screens' parts pop in one after another, each a step higher.
    static void PopIn(int step);

    // The player's mute switch (the lobby's button and the M key), kept in
    // the preferences.
    static bool IsMuted();
    static void ToggleMute();
    static void ApplySavedMute();
};

}  // namespace Korvo_Project
