#pragma once

#include <vector>

#include "engine/audio/SoundDefinition.h"

namespace engine {

// Renders synthesizer patches into mono samples in -1..1. The same patch
// always gives the same samples (the noise comes from the patch's seed).
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;

    static std::vector<float> Render(const SynthPatch& patch, int sampleRate = kSampleRate);
};

}  // namespace engine
