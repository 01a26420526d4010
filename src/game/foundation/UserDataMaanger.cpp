#include "game/foundation/UserDataMaanger.h"

#include "engine/platform/Preferences.h"

namespace Korvo_Project {

void UserDataMaanger::Load() {
    if (!engine::Preferences::HasKey(BEST_SCORE_KEY)) {
        engine::Preferences::SetInt(BEST_SCORE_KEY, _bestScore);
        engine::Preferences::Flush();
    }
    _bestScore = engine::Preferences::GetInt(BEST_SCORE_KEY, 0);
}

void UserDataMaanger::Save() {
    engine::Preferences::SetInt(BEST_SCORE_KEY, _bestScore);
    engine::Preferences::Flush();
}

bool UserDataMaanger::IsSoundMuted() { return engine::Preferences::GetInt(SOUND_MUTE_KEY, 0) != 0; }

void UserDataMaanger::SaveSoundMuted(bool muted) {
    engine::Preferences::SetInt(SOUND_MUTE_KEY, muted ? 1 : 0);
    engine::Preferences::Flush();
}

}  // namespace Korvo_Project
