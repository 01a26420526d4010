/*
 * Applies the saved mute on Awake, then polls the M key every Update, all through GameSound.
 */
#include "game/sound/SoundSwitch.h"

#include "engine/platform/Input.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

void SoundSwitch::Awake() {
    GameSound::ApplySavedMute();
}

void SoundSwitch::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::M)) GameSound::ToggleMute();
}

}  // namespace Korvo_Project
