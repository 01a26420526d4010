#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/platform/AudioDevice.h"

namespace engine {

// No output at all: headless runs, tests, and a machine whose sound output
// failed to open. It keeps what it was asked, so tests can see the game's
// voices: the most recent plays in a fixed ring (nothing is allocated per
// play), the listener, the gain and the pause.
class NullAudioDevice final : public AudioDevice {
public:
    struct PlayRecord {
        int voice;
        BufferId buffer;
        VoicePlacement placement;
    };
    static constexpr std::size_t kKeptPlays = 256;

    explicit NullAudioDevice(int voices) : _voices(voices) {}

    std::string Name() const override { return "no sound output"; }
    int VoiceCount() const override { return _voices; }
    BufferId LoadBuffer(std::span<const float> samples, int sampleRate) override;
    void FreeBuffers() override { _bufferSeconds.clear(); }
    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override;
    void SetMasterGain(float gain) override { _masterGain = gain; }
    void Play(int voice, BufferId buffer, const VoicePlacement& placement) override;
    void StopAll() override { ++_stopAllCount; }
    void SetPaused(bool paused) override { _paused = paused; }

    // Every play since the last ForgetPlays, oldest first (the last kKeptPlays of them).
    std::vector<PlayRecord> Plays() const;
    std::size_t PlayCount() const { return _playCount; }
    void ForgetPlays() { _playCount = 0; }
    double BufferSeconds(BufferId buffer) const { return _bufferSeconds.at(buffer - 1); }
    std::size_t BufferCount() const { return _bufferSeconds.size(); }
    const Vector3& ListenerPosition() const { return _listenerPosition; }
    const Vector3& ListenerForward() const { return _listenerForward; }
    float MasterGain() const { return _masterGain; }
    bool Paused() const { return _paused; }
    int StopAllCount() const { return _stopAllCount; }

private:
    int _voices;
    std::vector<double> _bufferSeconds;
    std::array<PlayRecord, kKeptPlays> _plays{};
    std::size_t _playCount = 0;
    Vector3 _listenerPosition{0.f};
    Vector3 _listenerForward{0.f, 0.f, 1.f};
    float _masterGain = 1.f;
    bool _paused = false;
    int _stopAllCount = 0;
};

}  // namespace engine
