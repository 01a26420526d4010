#include "engine/audio/SoundDefinition.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr float kMaxSeconds = 10.f;
constexpr float kMinHz = 1.f;
constexpr float kMaxHz = 20000.f;

// Reads one JSON object of the file, keeping the field path for errors.
class ObjectReader {
public:
    ObjectReader(const Json& object, DecodeContext& context, std::string path)
        : _object(object), _context(context), _path(std::move(path)) {
        _context.SetField(_path);
        if (!_object.is_object()) _context.Fail("an object", _object);
    }

    void AllowOnly(std::initializer_list<std::string_view> names) const {
        for (const auto& [key, value] : _object.items()) {
            bool known = false;
            for (std::string_view name : names) known = known || key == name;
            if (known) continue;
            _context.SetField(Join(key));
            _context.Fail("no such field (a misspelling?)");
        }
    }

    bool Has(std::string_view name) const { return _object.contains(name); }

    const Json& Get(std::string_view name) const {
        _context.SetField(Join(name));
        const auto it = _object.find(name);
        if (it == _object.end()) _context.Fail("this field, which is required");
        return *it;
    }

    float Number(std::string_view name, float low, float high) const {
        const Json& value = Get(name);
        if (!value.is_number()) _context.Fail(Range("a number", low, high), value);
        const float number = value.get<float>();
        if (number < low || number > high) _context.Fail(Range("a number", low, high), value);
        return number;
    }

    float Number(std::string_view name, float low, float high, float fallback) const {
        return Has(name) ? Number(name, low, high) : fallback;
    }

    int Integer(std::string_view name, int low, int high, int fallback) const {
        if (!Has(name)) return fallback;
        const Json& value = Get(name);
        const std::string expected =
            "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        if (!value.is_number_integer()) _context.Fail(expected, value);
        const long long number = value.get<long long>();
        if (number < low || number > high) _context.Fail(expected, value);
        return static_cast<int>(number);
    }

    bool Boolean(std::string_view name, bool fallback) const {
        if (!Has(name)) return fallback;
        const Json& value = Get(name);
        if (!value.is_boolean()) _context.Fail("true or false", value);
        return value.get<bool>();
    }

    std::string Text(std::string_view name) const {
        const Json& value = Get(name);
        if (!value.is_string() || value.get<std::string>().empty()) _context.Fail("a text", value);
        return value.get<std::string>();
    }

    ObjectReader Child(std::string_view name) const { return ObjectReader(Get(name), _context, Join(name)); }

    std::string Join(std::string_view name) const {
        return _path.empty() ? std::string(name) : _path + "." + std::string(name);
    }
    DecodeContext& Context() const { return _context; }

private:
    static std::string Range(std::string_view what, float low, float high) {
        return std::string(what) + " from " + Shown(low) + " to " + Shown(high);
    }
    static std::string Shown(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    const Json& _object;
    DecodeContext& _context;
    std::string _path;
};

constexpr std::array<std::pair<std::string_view, Waveform>, 5> kWaveNames{{
    {"sine", Waveform::Sine},
    {"triangle", Waveform::Triangle},
    {"square", Waveform::Square},
    {"saw", Waveform::Saw},
    {"noise", Waveform::Noise},
}};

Waveform ReadWave(const ObjectReader& synth) {
    const Json& value = synth.Get("wave");
    if (value.is_string()) {
        for (const auto& [name, wave] : kWaveNames) {
            if (value.get<std::string>() == name) return wave;
        }
    }
    synth.Context().Fail("one of \"sine\", \"triangle\", \"square\", \"saw\", \"noise\"", value);
}

void ReadEnvelope(const ObjectReader& synth, SynthPatch& patch) {
    const ObjectReader envelope = synth.Child("envelope");
    envelope.AllowOnly({"attack", "hold", "release", "curve"});
    patch.attack = envelope.Number("attack", 0.f, kMaxSeconds, 0.f);
    patch.hold = envelope.Number("hold", 0.f, kMaxSeconds, 0.f);
    patch.release = envelope.Number("release", 0.f, kMaxSeconds, 0.f);
    patch.releaseCurve = envelope.Number("curve", 0.1f, 10.f, 1.f);
    if (patch.Seconds() <= 0.f || patch.Seconds() > kMaxSeconds) {
        envelope.Context().SetField(synth.Join("envelope"));
        envelope.Context().Fail("attack, hold and release that add up to more than 0 and at most 10 seconds");
    }
}

void ReadPitch(const ObjectReader& synth, SynthPatch& patch) {
    if (!synth.Has("pitch")) {
        if (patch.wave != Waveform::Noise) synth.Get("pitch");  // required for a tone: fails
        return;
    }
    const ObjectReader pitch = synth.Child("pitch");
    pitch.AllowOnly({"start", "end"});
    patch.startHz = pitch.Number("start", kMinHz, kMaxHz);
    patch.endHz = pitch.Number("end", kMinHz, kMaxHz, patch.startHz);
    patch.noisePitched = true;
}

void ReadArpeggio(const ObjectReader& synth, SynthPatch& patch) {
    if (!synth.Has("arpeggio")) return;
    const ObjectReader arpeggio = synth.Child("arpeggio");
    arpeggio.AllowOnly({"ratios", "step"});
    patch.arpeggioStep = arpeggio.Number("step", 0.001f, kMaxSeconds);
    const Json& ratios = arpeggio.Get("ratios");
    if (!ratios.is_array() || ratios.empty()) arpeggio.Context().Fail("a list of pitch ratios", ratios);
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        arpeggio.Context().SetField(arpeggio.Join("ratios") + "[" + std::to_string(i) + "]");
        if (!ratios[i].is_number() || ratios[i].get<float>() <= 0.f || ratios[i].get<float>() > 16.f) {
            arpeggio.Context().Fail("a pitch ratio above 0 and at most 16", ratios[i]);
        }
        patch.arpeggio.push_back(ratios[i].get<float>());
    }
}

void ReadFilter(const ObjectReader& synth, SynthPatch& patch) {
    if (!synth.Has("filter")) return;
    const ObjectReader filter = synth.Child("filter");
    filter.AllowOnly({"lowpass", "lowpassEnd", "highpass"});
    patch.lowpassHz = filter.Number("lowpass", kMinHz, kMaxHz, 0.f);
    patch.lowpassEndHz = patch.lowpassHz;
    if (filter.Has("lowpassEnd")) {
        if (!filter.Has("lowpass")) filter.Get("lowpass");  // a sweep needs its start: fails
        patch.lowpassEndHz = filter.Number("lowpassEnd", kMinHz, kMaxHz);
    }
    patch.highpassHz = filter.Number("highpass", kMinHz, kMaxHz, 0.f);
}

SynthPatch ReadSynth(const ObjectReader& synth) {
    synth.AllowOnly({"wave", "duty", "envelope", "pitch", "arpeggio", "noise", "filter", "peak", "seed"});
    SynthPatch patch;
    patch.wave = ReadWave(synth);
    patch.duty = synth.Number("duty", 0.01f, 0.99f, 0.5f);
    ReadEnvelope(synth, patch);
    ReadPitch(synth, patch);
    ReadArpeggio(synth, patch);
    patch.noise = synth.Number("noise", 0.f, 1.f, 0.f);
    ReadFilter(synth, patch);
    patch.peak = synth.Number("peak", 0.01f, 1.f, 0.8f);
    patch.seed = static_cast<std::uint32_t>(synth.Integer("seed", 0, 1 << 30, 1));
    return patch;
}

}  // namespace

SoundDefinition SoundDefinition::FromJson(const Json& document, DecodeContext& context) {
    const ObjectReader root(document, context, "");
    root.AllowOnly({"synth", "clip", "gain", "priority", "placed", "voices"});
    SoundDefinition definition;
    if (root.Has("synth") == root.Has("clip")) {
        context.SetField("");
        context.Fail("either a \"synth\" patch or a \"clip\" path, not both or neither");
    }
    definition.synthesized = root.Has("synth");
    if (definition.synthesized) {
        definition.synth = ReadSynth(root.Child("synth"));
    } else {
        definition.clip = root.Text("clip");
    }
    definition.playback.gain = root.Number("gain", 0.f, 1.f, 1.f);
    definition.playback.priority = root.Integer("priority", 0, 100, 50);
    definition.playback.placed = root.Boolean("placed", false);
    definition.playback.voices = root.Integer("voices", 1, 24, 4);
    context.SetField("");
    return definition;
}

}  // namespace engine
