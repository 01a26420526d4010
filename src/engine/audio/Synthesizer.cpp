#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// A small fixed generator: the same seed gives the same noise on every
// platform and standard library.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : _state(seed * 2654435761u + 0x9E3779B9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.f - 1.f;
    }

private:
    std::uint32_t _state;
};

// How far a one-pole filter moves toward its input each sample.
float PoleStep(float cutoffHz, float sampleRate) {
    return 1.f - std::exp(-kTwoPi * cutoffHz / sampleRate);
}

// A one-pole low-pass, run twice for a 12 dB per octave slope.
class LowPass {
public:
    float Run(float input, float step) {
        _first += step * (input - _first);
        _second += step * (_first - _second);
        return _second;
    }

private:
    float _first = 0.f;
    float _second = 0.f;
};

class HighPass {
public:
    float Run(float input, float step) {
        _low += step * (input - _low);
        return input - _low;
    }

private:
    float _low = 0.f;
};

// An exponential glide sounds even to the ear: each octave takes as long.
// One multiplication a sample walks it from `from` to `to` over `samples`.
class Glide {
public:
    Glide(float from, float to, std::size_t samples)
        : _value(from),
          _factor(samples > 1 ? std::pow(to / from, 1.f / static_cast<float>(samples - 1)) : 1.f) {}
    float Next() {
        const float value = _value;
        _value *= _factor;
        return value;
    }

private:
    float _value;
    float _factor;
};

float Oscillator(const SynthPatch& patch, float phase) {
    switch (patch.wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle:
            return 1.f - 4.f * std::abs(phase - 0.5f);
        case Waveform::Square:
            return phase < patch.duty ? 1.f : -1.f;
        case Waveform::Saw:
            return 2.f * phase - 1.f;
        case Waveform::Noise:
            break;
    }
    return 0.f;
}

float Envelope(const SynthPatch& patch, float t) {
    if (t < patch.attack) return t / patch.attack;
    t -= patch.attack;
    if (t < patch.hold) return 1.f;
    t -= patch.hold;
    if (patch.release <= 0.f) return 0.f;
    const float left = std::max(0.f, 1.f - t / patch.release);
    return patch.releaseCurve == 1.f ? left : std::pow(left, patch.releaseCurve);
}

float ArpeggioRatio(const SynthPatch& patch, float t) {
    if (patch.arpeggio.empty()) return 1.f;
    const auto step = static_cast<std::size_t>(t / patch.arpeggioStep);
    return patch.arpeggio[std::min(step, patch.arpeggio.size() - 1)];
}

// However a patch begins and ends, the first and last two milliseconds fade
// in and out: a sound that starts or stops at full level clicks.
void FadeEnds(std::vector<float>& samples, float sampleRate) {
    const std::size_t ramp = std::min(samples.size() / 2, static_cast<std::size_t>(0.002f * sampleRate));
    if (ramp == 0) return;
    const std::size_t last = samples.size() - 1;
    for (std::size_t i = 0; i < ramp; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(ramp);
        samples[i] *= k;
        samples[last - i] *= k;
    }
}

void ScaleToPeak(std::vector<float>& samples, float peak) {
    float loudest = 0.f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

}  // namespace

std::vector<float> Synthesizer::Render(const SynthPatch& patch, int sampleRate) {
    // A sweeping low-pass finds its new pole this often; the ear hears no steps.
    constexpr std::size_t kSweepEvery = 32;
    const auto rate = static_cast<float>(sampleRate);
    const auto count = static_cast<std::size_t>(std::lround(patch.Seconds() * rate));
    std::vector<float> samples(count);
    NoiseSource noise(patch.seed);
    Glide pitch(patch.startHz, patch.endHz, count);
    const bool lowPassing = patch.lowpassHz > 0.f;
    Glide cutoff(lowPassing ? patch.lowpassHz : 1.f, lowPassing ? patch.lowpassEndHz : 1.f, count);
    LowPass lowPass;
    HighPass highPass;
    const float highPassStep = PoleStep(patch.highpassHz, rate);
    float lowPassStep = 1.f;
    float phase = 0.f;
    float heldNoise = noise.Next();
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        phase += pitch.Next() * ArpeggioRatio(patch, t) / rate;
        const bool wrapped = phase >= 1.f;
        phase -= std::floor(phase);
        float s = 0.f;
        if (patch.wave == Waveform::Noise) {
            if (!patch.noisePitched || wrapped) heldNoise = noise.Next();
            s = heldNoise;
        } else {
            s = Oscillator(patch, phase);
            if (patch.noise > 0.f) s = s * (1.f - patch.noise) + noise.Next() * patch.noise;
        }
        const float hz = cutoff.Next();
        if (lowPassing) {
            if (i % kSweepEvery == 0) lowPassStep = PoleStep(hz, rate);
            s = lowPass.Run(s, lowPassStep);
        }
        if (patch.highpassHz > 0.f) s = highPass.Run(s, highPassStep);
        samples[i] = s * Envelope(patch, t);
    }
    FadeEnds(samples, rate);
    ScaleToPeak(samples, patch.peak);
    return samples;
}

}  // namespace engine
