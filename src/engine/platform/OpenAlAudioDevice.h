#pragma once

#include <memory>
#include <string>

#include "engine/platform/AudioDevice.h"

namespace engine {

// The platform's OpenAL: OpenAL Soft on the desktop, the browser's Web
// Audio under the web build. The audio system does its own fading with
// distance, so OpenAL only pans.
class OpenAlAudioDevice final : public AudioDevice {
public:
    // Null, with the reason in `error`, when no output can be opened.
    static std::unique_ptr<OpenAlAudioDevice> Open(int voices, std::string& error);
    ~OpenAlAudioDevice() override;

    std::string Name() const override;
    int VoiceCount() const override;
    BufferId LoadBuffer(std::span<const float> samples, int sampleRate) override;
    void FreeBuffers() override;
    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override;
    void SetMasterGain(float gain) override;
    void Play(int voice, BufferId buffer, const VoicePlacement& placement) override;
    void StopAll() override;
    void SetPaused(bool paused) override;
    std::optional<double> Clock() const override;

private:
    struct State;
    explicit OpenAlAudioDevice(std::unique_ptr<State> state);

    std::unique_ptr<State> _state;
};

}  // namespace engine
