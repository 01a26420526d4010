/*
 * Reads a sound's JSON document into a definition, checking ranges and filling in defaults on the
 * way. FromJson decides between a synthesizer patch and a clip path, then reads the playback
 * settings both share. ReadSynth passes one patch through the helpers for envelope, pitch,
 * arpeggio and filter, each filling its own fields. A value that breaks a rule ends the reading
 * through the context's Fail, which reports what was expected.
 */
#include "engine/audio/SoundDefinition.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/ContentReader.h"
#include "engine/audio/VoicePool.h"

namespace engine {
namespace {

constexpr float kMaxSeconds = 10.f;
constexpr float kMinHz = 1.f;
constexpr float kMaxHz = 20000.f;

constexpr std::array<std::pair<std::string_view, Waveform>, 5> kWaveNames{{
    {"sine", Waveform::Sine},
    {"triangle", Waveform::Triangle},
    {"square", Waveform::Square},
    {"saw", Waveform::Saw},
    {"noise", Waveform::Noise},
}};

Waveform ReadWave(ContentReader& synth) {
    const Json& value = synth.Require("wave");
    if (value.is_string()) {
        for (const auto& [name, wave] : kWaveNames) {
            if (value.get<std::string>() == name) return wave;
        }
    }
    // Reached by an unknown name as well as by a value that is not a string. No return follows, so
    // this relies on Fail not coming back.
    synth.Context().Fail("one of \"sine\", \"triangle\", \"square\", \"saw\", \"noise\"", value);
}

void ReadEnvelope(ContentReader& synth, SynthPatch& patch) {
    ContentReader envelope = synth.Child("envelope", "an envelope");
    envelope.Allow({"attack", "hold", "release", "curve"}, "an envelope");
    // The three times fall back to 0, so an envelope that gives none of them fails the check on
    // the total.
    patch.attack = envelope.NumberIn("attack", 0.f, kMaxSeconds, 0.f);
    patch.hold = envelope.NumberIn("hold", 0.f, kMaxSeconds, 0.f);
    patch.release = envelope.NumberIn("release", 0.f, kMaxSeconds, 0.f);
    patch.releaseCurve = envelope.NumberIn("curve", 0.1f, 10.f, 1.f);
    // Each part may be up to 10 seconds, but the sum is limited as well: 4 + 4 + 4 passes one by
    // one and fails here.
    if (patch.Seconds() <= 0.f || patch.Seconds() > kMaxSeconds) {
        synth.Focus("envelope");
        synth.Context().Fail("attack, hold and release that add up to more than 0 and at most 10 seconds");
    }
}

void ReadPitch(ContentReader& synth, SynthPatch& patch) {
    // Noise may go without a pitch; a tone may not (Require fails).
    if (!synth.Has("pitch") && patch.wave == Waveform::Noise) return;
    ContentReader pitch = synth.Child("pitch", "a pitch");
    pitch.Allow({"start", "end"}, "a pitch");
    patch.startHz = pitch.NumberIn("start", kMinHz, kMaxHz);
    // Without an end the pitch stays at its start, so there is no sweep.
    patch.endHz = pitch.NumberIn("end", kMinHz, kMaxHz, patch.startHz);
    // Noise without a pitch has returned above, so this is set only when a pitch was read.
    patch.noisePitched = true;
}

void ReadArpeggio(ContentReader& synth, SynthPatch& patch) {
    if (!synth.Has("arpeggio")) return;
    ContentReader arpeggio = synth.Child("arpeggio", "an arpeggio");
    arpeggio.Allow({"ratios", "step"}, "an arpeggio");
    patch.arpeggioStep = arpeggio.NumberIn("step", 0.001f, kMaxSeconds);
    const Json& ratios = arpeggio.Require("ratios");
    if (!ratios.is_array() || ratios.empty()) arpeggio.Context().Fail("a list of pitch ratios", ratios);
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        // Points an error at the single entry, such as ratios[2] for the third.
        arpeggio.Focus("ratios[" + std::to_string(i) + "]");
        // The type is tested first, because get<float> on a string would throw the JSON library's
        // own error instead of this one.
        if (!ratios[i].is_number() || ratios[i].get<float>() <= 0.f || ratios[i].get<float>() > 16.f) {
            arpeggio.Context().Fail("a pitch ratio above 0 and at most 16", ratios[i]);
        }
        patch.arpeggio.push_back(ratios[i].get<float>());
    }
}

void ReadFilter(ContentReader& synth, SynthPatch& patch) {
    if (!synth.Has("filter")) return;
    ContentReader filter = synth.Child("filter", "a filter");
    filter.Allow({"lowpass", "lowpassEnd", "highpass"}, "a filter");
    // A sweep needs its start (Require fails without one).
    if (filter.Has("lowpassEnd")) filter.Require("lowpass");
    // The fallback of 0 lies below the range a file may give, which tells a missing filter from a
    // given one.
    patch.lowpassHz = filter.NumberIn("lowpass", kMinHz, kMaxHz, 0.f);
    // A lowpass of 8000 alone ends at 8000 too and so stays still.
    patch.lowpassEndHz = filter.NumberIn("lowpassEnd", kMinHz, kMaxHz, patch.lowpassHz);
    patch.highpassHz = filter.NumberIn("highpass", kMinHz, kMaxHz, 0.f);
}

SynthPatch ReadSynth(ContentReader& synth) {
    // A new patch field must be added to this list as well as read below.
    synth.Allow({"wave", "duty", "envelope", "pitch", "arpeggio", "noise", "filter", "peak", "seed"},
                "a synthesizer patch");
    SynthPatch patch;
    // The wave comes before the pitch, because ReadPitch looks at patch.wave to decide whether a
    // pitch may be missing.
    patch.wave = ReadWave(synth);
    patch.duty = synth.NumberIn("duty", 0.01f, 0.99f, 0.5f);
    ReadEnvelope(synth, patch);
    ReadPitch(synth, patch);
    ReadArpeggio(synth, patch);
    patch.noise = synth.NumberIn("noise", 0.f, 1.f, 0.f);
    ReadFilter(synth, patch);
    patch.peak = synth.NumberIn("peak", 0.01f, 1.f, 0.8f);
    // The upper limit of 2^30 fits an int, and the lower one of 0 keeps the cast to unsigned from
    // changing the value.
    patch.seed = static_cast<std::uint32_t>(synth.Integer("seed", 0, 1 << 30, 1));
    return patch;
}

}  // namespace

SoundDefinition SoundDefinition::FromJson(const Json& document, DecodeContext& context) {
    ContentReader root(document, context, "", "a sound");
    root.Allow({"synth", "clip", "gain", "priority", "placed", "voices"}, "a sound");
    SoundDefinition definition;
    // The two answers are equal both when the fields are both there and when both are missing, so
    // one test catches both cases.
    if (root.Has("synth") == root.Has("clip")) {
        context.SetField("");
        context.Fail("either a \"synth\" patch or a \"clip\" path, not both or neither");
    }
    definition.synthesized = root.Has("synth");
    if (definition.synthesized) {
        ContentReader synth = root.Child("synth", "a synthesizer patch");
        definition.synth = ReadSynth(synth);
    } else {
        definition.clip = root.Text("clip");
    }
    definition.playback.gain = root.NumberIn("gain", 0.f, 1.f, 1.f);
    definition.playback.priority = root.Integer("priority", 0, 100, 50);
    definition.playback.placed = root.Boolean("placed", false);
    // One sound may ask for the whole pool but not for more voices than it has.
    definition.playback.voices = root.Integer("voices", 1, VoicePool::kVoiceCount, 4);
    // The caller goes on using this context, so the last field read here must not turn up in a
    // later error.
    context.SetField("");
    return definition;
}

}  // namespace engine
