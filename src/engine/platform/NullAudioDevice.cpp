/*
 * Records calls instead of making sound, with plays held in a ring indexed by the running play
 * count.
 */
#include "engine/platform/NullAudioDevice.h"

#include <algorithm>

namespace engine {

AudioDevice::BufferId NullAudioDevice::LoadBuffer(std::span<const float> samples, int sampleRate) {
    _bufferSeconds.push_back(static_cast<double>(samples.size()) / sampleRate);
    // Ids start at 1, which is why BufferSeconds subtracts one.
    return static_cast<BufferId>(_bufferSeconds.size());
}

void NullAudioDevice::SetListener(const Vector3& position, const Vector3& forward, const Vector3& /*up*/) {
    _listenerPosition = position;
    _listenerForward = forward;
}

void NullAudioDevice::Play(int voice, BufferId buffer, const VoicePlacement& placement) {
    _plays[_playCount % kKeptPlays] = {voice, buffer, placement};
    ++_playCount;
}

std::vector<NullAudioDevice::PlayRecord> NullAudioDevice::Plays() const {
    const std::size_t kept = std::min(_playCount, kKeptPlays);
    std::vector<PlayRecord> plays;
    plays.reserve(kept);
    // After 300 plays this walks 44 to 299, reading slots 44 to 255 and then 0 to 43.
    for (std::size_t i = _playCount - kept; i < _playCount; ++i) plays.push_back(_plays[i % kKeptPlays]);
    return plays;
}

}  // namespace engine
