/*
 * Decodes WAV and Ogg Vorbis bytes held in memory into mono float samples by averaging the
 * channels. For WAV, the format chunk is read and checked first, and the later steps rely on that
 * check for their sample widths and divisions. Ogg is left to stb_vorbis, whose 16-bit output is
 * then scaled. In both cases the clip is written only once the input has been accepted.
 */
#include "engine/audio/SoundClip.h"

#include <stb_vorbis.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // WAV numbers are stored lowest byte first: 44 AC 00 00 reads as 0xAC44, which is 44100. The
    // caller makes sure that four bytes are there.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

struct WavFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bits = 0;
};

struct Chunk {
    std::size_t offset;
    std::size_t size;
};

std::optional<Chunk> FindChunk(std::span<const std::uint8_t> bytes, const char* id) {
    // The first chunk follows the 12 bytes of "RIFF", the file size and "WAVE". Each search starts
    // from here, so the order of the chunks does not matter.
    std::size_t at = 12;
    // A whole 8-byte chunk header must fit, which also keeps the subtraction below from going
    // under zero.
    while (at + 8 <= bytes.size()) {
        const std::size_t size = Read32(bytes, at + 4);
        if (std::memcmp(&bytes[at], id, 4) == 0) {
            // A recorder stopped mid-file leaves the size too large; keep what is there.
            return Chunk{at + 8, std::min(size, bytes.size() - at - 8)};
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

float SampleAt(std::span<const std::uint8_t> data, std::size_t at, const WavFormat& format) {
    switch (format.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 just under
            // 1.
            return (static_cast<float>(data[at]) - 128.f) / 128.f;
        case 16:
            // The signed cast comes before the scaling: 0xC000 is -16384 and becomes -0.5.
            return static_cast<float>(static_cast<std::int16_t>(Read16(data, at))) / 32768.f;
        case 24: {
            // Shifted to the top of 32 bits so the sign comes along.
            const std::uint32_t raw = static_cast<std::uint32_t>(data[at]) << 8 |
                                      static_cast<std::uint32_t>(data[at + 1]) << 16 |
                                      static_cast<std::uint32_t>(data[at + 2]) << 24;
            // The bytes 00 00 40 become 0x40000000 and so 0.5, on the same scale as 32-bit
            // samples.
            return static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.f;
        }
        // ReadFormat lets through no other width, so these are 32 bits, either float or integer.
        default: {
            const std::uint32_t raw = Read32(data, at);
            if (format.tag == kFormatFloat) {
                float value = 0.f;
                // Copying the bits reads them as a float without breaking the aliasing rules.
                std::memcpy(&value, &raw, sizeof value);
                return value;
            }
            return static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.f;
        }
    }
}

bool ReadFormat(std::span<const std::uint8_t> bytes, WavFormat& format, std::string& error) {
    const auto chunk = FindChunk(bytes, "fmt ");
    // The reads below reach up to byte 16 of the chunk, so a shorter one is refused.
    if (!chunk || chunk->size < 16) {
        error = "no format chunk";
        return false;
    }
    const std::size_t at = chunk->offset;
    format.tag = Read16(bytes, at);
    format.channels = Read16(bytes, at + 2);
    format.sampleRate = Read32(bytes, at + 4);
    format.bits = Read16(bytes, at + 14);
    // The extensible header names the real format in its sub-format's first two bytes.
    if (format.tag == kFormatExtensible && chunk->size >= 26) format.tag = Read16(bytes, at + 24);
    const bool pcm = format.tag == kFormatPcm &&
                     (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floats = format.tag == kFormatFloat && format.bits == 32;
    if (!pcm && !floats) {
        error = "an unsupported sample format (" + std::to_string(format.bits) + "-bit, tag " +
                std::to_string(format.tag) + ")";
        return false;
    }
    // DecodeWav divides by the channel count and by a frame size made from it, so zero must stop
    // here.
    if (format.channels == 0 || format.sampleRate == 0) {
        error = "no channels or no sample rate";
        return false;
    }
    return true;
}

}  // namespace

bool SoundClip::DecodeWav(std::span<const std::uint8_t> bytes, SoundClip& clip, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    WavFormat format;
    if (!ReadFormat(bytes, format, error)) return false;
    const auto data = FindChunk(bytes, "data");
    if (!data) {
        error = "no data chunk";
        return false;
    }
    const std::size_t sampleBytes = format.bits / 8u;
    const std::size_t frameBytes = sampleBytes * format.channels;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give two frames of 4.
    const std::size_t frames = data->size / frameBytes;
    clip.sampleRate = static_cast<int>(format.sampleRate);
    clip.samples.assign(frames, 0.f);
    const std::span<const std::uint8_t> samples = bytes.subspan(data->offset, data->size);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float sum = 0.f;
        for (std::size_t channel = 0; channel < format.channels; ++channel) {
            sum += SampleAt(samples, frame * frameBytes + channel * sampleBytes, format);
        }
        clip.samples[frame] = sum / static_cast<float>(format.channels);
    }
    return true;
}

bool SoundClip::DecodeOgg(std::span<const std::uint8_t> bytes, SoundClip& clip, std::string& error) {
    int channels = 0;
    int sampleRate = 0;
    short* decoded = nullptr;
    // The result is the number of frames per channel, negative on failure. The library allocates
    // the samples with malloc, so both ways out free them.
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels,
                                                &sampleRate, &decoded);
    if (frames < 0 || !decoded || channels <= 0) {
        std::free(decoded);
        error = "not an Ogg Vorbis file";
        return false;
    }
    clip.sampleRate = sampleRate;
    clip.samples.assign(static_cast<std::size_t>(frames), 0.f);
    for (int frame = 0; frame < frames; ++frame) {
        float sum = 0.f;
        for (int channel = 0; channel < channels; ++channel) sum += decoded[frame * channels + channel];
        // One division does both the scaling and the averaging: stereo samples of 16384 and 0 give
        // 16384 / 65536 = 0.25.
        clip.samples[static_cast<std::size_t>(frame)] = sum / (32768.f * static_cast<float>(channels));
    }
    std::free(decoded);
    return true;
}

}  // namespace engine
