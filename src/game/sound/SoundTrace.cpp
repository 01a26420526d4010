/*
 * Writes one "sound" event to the trace for each voice start it is told of, through the single
 * observer that Instance creates on its first call.
 */
#include "game/sound/SoundTrace.h"

#include "game/foundation/Trace.h"

namespace Korvo_Project {

SoundTrace& SoundTrace::Instance() {
    static SoundTrace trace;
    return trace;
}

void SoundTrace::OnVoiceStarted(const engine::VoiceStart& voice) {
    // With this trace off, no event is built.
    if (!Trace::Enabled("sound")) return;
    Trace::Event("sound")
        .Add("name", voice.sound)
        .Add("gain", voice.gain)
        .Add("pitch", voice.pitch)
        .Add("x", voice.x)
        .Add("placed", voice.placed ? 1 : 0)
        .Add("merged", voice.merged)
        .Add("clock", static_cast<float>(voice.clock))
        .Add("seconds", static_cast<float>(voice.seconds));
}

}  // namespace Korvo_Project
