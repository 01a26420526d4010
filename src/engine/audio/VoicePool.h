#pragma once

#include <array>

namespace engine {

// Which of the fixed voices a new sound gets. Every voice sounding has a
// score (its sound's priority times how loud it is heard), worth less as it
// nears its end. A sound that may sound only so many times at once takes
// the least of its own kind's voices; otherwise it takes a free voice, or
// the least voice of all when it is worth more. So the voices always hold
// the loudest and most important sounds asked for.
class VoicePool {
public:
    static constexpr int kVoiceCount = 24;

    // The voice to play on, or -1 when the sound is worth less than every
    // voice it could take. `now` and `seconds` are on the audio clock.
    int Start(int sound, float score, double now, double seconds, int kindLimit);
    void Clear();
    // Voices still sounding at `now`.
    int Sounding(double now) const;
    int SoundingOf(int sound, double now) const;

private:
    struct Voice {
        int sound = -1;
        float score = 0.f;
        double start = 0.0;
        double end = 0.0;
    };

    static float WorthAt(const Voice& voice, double now);
    // The voice worth least at `now`, among those of `sound` (or all with -1); -1 if none sounds.
    int Least(int sound, double now) const;
    int Free(double now) const;
    int Take(int voice, int sound, float score, double now, double seconds);

    std::array<Voice, kVoiceCount> _voices{};
};

}  // namespace engine
