#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Where a voice sounds from: a point in the world heard from the listener,
// or the middle of the listener's head (the screen's own sounds).
struct VoicePlacement {
    bool inWorld = false;
    Vector3 position{0.f};
    float gain = 1.f;
    float pitch = 1.f;
};

// The sound output, one small interface over OpenAL on every platform, and
// a null device where there is no output. The device owns a fixed set of
// voices opened with it; a voice plays one buffer once at a time, and
// playing on a busy voice cuts what it played.
class AudioDevice {
public:
    using BufferId = unsigned int;

    virtual ~AudioDevice() = default;

    virtual std::string Name() const = 0;
    virtual int VoiceCount() const = 0;
    // Mono samples in -1..1; the device keeps its own copy.
    virtual BufferId LoadBuffer(std::span<const float> samples, int sampleRate) = 0;
    virtual void FreeBuffers() = 0;

    virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
    virtual void SetMasterGain(float gain) = 0;
    virtual void Play(int voice, BufferId buffer, const VoicePlacement& placement) = 0;
    virtual void StopAll() = 0;
    // Stops and resumes the whole output, voices keeping their place.
    virtual void SetPaused(bool paused) = 0;
    // Seconds of output mixed since the device opened, where it can say.
    virtual std::optional<double> Clock() const { return std::nullopt; }
};

}  // namespace engine
