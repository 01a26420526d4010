#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A recorded sound, mixed down to mono samples in -1..1.
struct SoundClip {
    std::vector<float> samples;
    int sampleRate = 0;

    // WAV files (PCM of 8, 16, 24 or 32 bits, or 32-bit float, plain or
    // extensible) and Ogg Vorbis. On failure they return false and say why
    // in `error`.
    static bool DecodeWav(std::span<const std::uint8_t> bytes, SoundClip& clip, std::string& error);
    static bool DecodeOgg(std::span<const std::uint8_t> bytes, SoundClip& clip, std::string& error);
};

}  // namespace engine
