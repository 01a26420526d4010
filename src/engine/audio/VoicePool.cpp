/*
 * A voice is a span on the audio clock: it sounds while its end lies after now and becomes free by
 * itself once that passes. Start holds a sound to its kind's limit first, then looks for a free
 * voice, then weighs the new score against the least worth of all. The index it returns is already
 * booked.
 */
#include "engine/audio/VoicePool.h"

namespace engine {

float VoicePool::WorthAt(const Voice& voice, double now) {
    const double length = voice.end - voice.start;
    // With score 10 and a quarter of its length left, a voice is worth 10 * (0.5 + 0.125) = 6.25;
    // worth sinks from the full score to half.
    const double left = length > 0.0 ? (voice.end - now) / length : 0.0;
    // Cutting a sound near its end loses little of it.
    return voice.score * static_cast<float>(0.5 + 0.5 * left);
}

int VoicePool::Least(int sound, double now) const {
    int least = -1;
    float leastWorth = 0.f;
    for (int i = 0; i < kVoiceCount; ++i) {
        const Voice& voice = _voices[static_cast<std::size_t>(i)];
        if (voice.end <= now || (sound >= 0 && voice.sound != sound)) continue;
        const float worth = WorthAt(voice, now);
        if (least < 0 || worth < leastWorth) {
            least = i;
            leastWorth = worth;
        }
    }
    return least;
}

int VoicePool::Free(double now) const {
    for (int i = 0; i < kVoiceCount; ++i) {
        if (_voices[static_cast<std::size_t>(i)].end <= now) return i;
    }
    return -1;
}

int VoicePool::Take(int voice, int sound, float score, double now, double seconds) {
    _voices[static_cast<std::size_t>(voice)] = {sound, score, now, now + seconds};
    return voice;
}

int VoicePool::Start(int sound, float score, double now, double seconds, int kindLimit) {
    // kindLimit must be at least 1: reaching it then proves that a voice of this sound exists, so
    // Least cannot give -1 below.
    if (SoundingOf(sound, now) >= kindLimit) {
        // The newer of two equal sounds of a kind is the one to hear.
        const int least = Least(sound, now);
        if (WorthAt(_voices[static_cast<std::size_t>(least)], now) > score) return -1;
        return Take(least, sound, score, now, seconds);
    }
    if (const int free = Free(now); free >= 0) return Take(free, sound, score, now, seconds);
    const int least = Least(-1, now);
    // A tie leaves the playing voice alone, unlike within a kind.
    if (WorthAt(_voices[static_cast<std::size_t>(least)], now) >= score) return -1;
    return Take(least, sound, score, now, seconds);
}

void VoicePool::Clear() {
    _voices.fill({});
}

int VoicePool::Sounding(double now) const {
    int count = 0;
    for (const Voice& voice : _voices) count += voice.end > now ? 1 : 0;
    return count;
}

int VoicePool::SoundingOf(int sound, double now) const {
    int count = 0;
    for (const Voice& voice : _voices) count += voice.end > now && voice.sound == sound ? 1 : 0;
    return count;
}

}  // namespace engine
