#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/DecodeContext.h"

namespace engine {

enum class Waveform : std::uint8_t { Sine, Triangle, Square, Saw, Noise };

// How the built-in synthesizer makes one sound: an oscillator whose pitch
// slides from start to end (stepping through an arpeggio if there is one),
// mixed with white noise, shaped by an attack-hold-release envelope and a
// low-pass (which may sweep) and high-pass filter, then scaled so that its
// loudest sample is `peak`.
struct SynthPatch {
    Waveform wave = Waveform::Sine;
    float duty = 0.5f;  // the square wave's high share of a period
    float attack = 0.f;
    float hold = 0.f;
    float release = 0.f;
    float releaseCurve = 1.f;  // 1 fades linearly, higher falls faster at first
    float startHz = 440.f;
    float endHz = 440.f;
    // Noise without a pitch changes every sample; with one it holds each value
    // for one period, which makes it rumble at low pitches.
    bool noisePitched = false;
    std::vector<float> arpeggio;  // pitch ratios, one per step
    float arpeggioStep = 0.f;     // seconds per step
    float noise = 0.f;            // 0 tone only .. 1 noise only
    float lowpassHz = 0.f;        // 0: no low-pass
    float lowpassEndHz = 0.f;
    float highpassHz = 0.f;  // 0: no high-pass
    float peak = 0.8f;
    std::uint32_t seed = 1;

    float Seconds() const { return attack + hold + release; }
};

// How the audio system plays a sound: its loudness, how much it matters when
// voices run short, whether it sits in the arena (placed) or on the screen,
// and how many voices of it may sound at once.
struct SoundPlayback {
    float gain = 1.f;
    int priority = 50;
    bool placed = false;
    int voices = 4;
};

// One file under content/Audio: either a synthesizer patch or a recorded
// clip (a WAV or Ogg Vorbis file under the content root), and its playback.
struct SoundDefinition {
    bool synthesized = true;
    SynthPatch synth;
    std::string clip;  // resource path without the extension
    SoundPlayback playback;

    // Throws a ContentError naming the file and the field for anything out
    // of place, unknown fields included (a misspelt field would otherwise
    // be silently ignored).
    static SoundDefinition FromJson(const Json& document, DecodeContext& context);
};

}  // namespace engine
