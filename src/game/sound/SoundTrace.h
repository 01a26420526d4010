#pragma once

#include "engine/audio/AudioSystem.h"

namespace Korvo_Project {

// Puts every voice started into the event trace ("sound"), with the output
// clock, so that a recording of the output can be read against the match.
class SoundTrace final : public engine::VoiceObserver {
public:
    static SoundTrace& Instance();
    void OnVoiceStarted(const engine::VoiceStart& voice) override;
};

}  // namespace Korvo_Project
