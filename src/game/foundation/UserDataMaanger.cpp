/*
 * Moves the best score between memory and the engine's preferences, and reads or writes the mute
 * switch there directly without a copy in memory. Each write is followed by a flush.
 */
#include "game/foundation/UserDataMaanger.h"

#include <string>

#include "engine/platform/Preferences.h"

namespace Korvo_Project {

void UserDataMaanger::Load() {
    if (engine::Preferences::HasKey(BEST_SCORE_KEY)) {
        const int stored = engine::Preferences::GetInt(BEST_SCORE_KEY, 0);
        if (stored >= 0) {
            _bestScore = stored;
            // A usable score returns here, so loading it writes nothing back.
            return;
        }
        // A stored -5, for example, is set aside before the write below replaces it under the same
        // key.
        engine::Preferences::KeepStoredCopyAside("the best score " + std::to_string(stored) +
                                                 " is below zero");
    }
    engine::Preferences::SetInt(BEST_SCORE_KEY, _bestScore);
    engine::Preferences::Flush();
}

void UserDataMaanger::Save() {
    engine::Preferences::SetInt(BEST_SCORE_KEY, _bestScore);
    engine::Preferences::Flush();
}

// With no stored value the default of 0 means the sound is on.
bool UserDataMaanger::IsSoundMuted() { return engine::Preferences::GetInt(SOUND_MUTE_KEY, 0) != 0; }

void UserDataMaanger::SaveSoundMuted(bool muted) {
    engine::Preferences::SetInt(SOUND_MUTE_KEY, muted ? 1 : 0);
    engine::Preferences::Flush();
}

std::string_view UserDataMaanger::SaveProblem() {
    switch (engine::Preferences::Health()) {
        case engine::PreferencesHealth::KeptAside:
            return "An old save could not be read and was kept aside.";
        case engine::PreferencesHealth::NotSaving:
            return "Scores cannot be saved on this device.";
        case engine::PreferencesHealth::Sound:
            break;
    }
    // Reached when the preferences are sound; the empty view means there is nothing to show.
    return {};
}

}  // namespace Korvo_Project
