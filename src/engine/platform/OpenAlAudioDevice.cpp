/*
 * Plays the engine's voices through OpenAL, one source per voice. Open builds a State holding the
 * device, context and sources, and hands it to the new object; its destructor releases whatever
 * was made, on a failed Open as well. Play configures a source afresh each time, while FreeBuffers
 * and SetPaused work across all sources. Pause and clock rely on optional extensions: pausing has
 * a fallback per source, and the clock reports nothing without its extension.
 */
#include "engine/platform/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// The extensions' entry points, looked up by name: both OpenAL Soft and the
// browser's OpenAL offer the pause, only OpenAL Soft the clock.
using PauseFunction = void (*)(ALCdevice*);
using ClockFunction = void (*)(ALCdevice*, ALCenum, ALCsizei, std::int64_t*);
constexpr ALCenum kDeviceClock = 0x1600;  // ALC_DEVICE_CLOCK_SOFT

// One source at a time, never the list forms (alSourceStopv and friends): the
// browser's OpenAL of this emscripten throws on those.
void StopEach(const std::vector<ALuint>& sources) {
    for (ALuint source : sources) alSourceStop(source);
}

// OpenAL's world is right-handed, ours is left-handed: mirror z on the way in.
void Mirror(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// The clamp keeps out-of-range samples from overflowing 16 bits. 1.0 becomes 32767, 0.5 becomes
// 16384 and -2.0 becomes -32767.
std::vector<std::int16_t> ToPcm16(std::span<const float> samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    }
    return pcm;
}

}  // namespace

struct OpenAlAudioDevice::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;
    std::vector<ALuint> buffers;
    PauseFunction pause = nullptr;
    PauseFunction resume = nullptr;
    ClockFunction clock = nullptr;
    bool paused = false;
    std::vector<ALuint> pausedSources;  // without the pause extension

    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context must not be current when destroyed, and the device closes last, once its
    // context is gone.
    ~State() {
        if (context) {
            if (!sources.empty()) {
                StopEach(sources);
                alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
            }
            if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    void FindExtensions() {
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            pause = reinterpret_cast<PauseFunction>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
            resume = reinterpret_cast<PauseFunction>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        }
        if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) {
            clock = reinterpret_cast<ClockFunction>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
        }
    }
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(int voices, std::string& error) {
    // Owned from the start, so each early return below closes what was already opened.
    auto state = std::make_unique<State>();
    state->device = alcOpenDevice(nullptr);
    if (!state->device) {
        error = "OpenAL found no sound output to open";
        return nullptr;
    }
    state->context = alcCreateContext(state->device, nullptr);
    if (!state->context || !alcMakeContextCurrent(state->context)) {
        error = "OpenAL could not start a context on " +
                std::string(alcGetString(state->device, ALC_DEVICE_SPECIFIER));
        return nullptr;
    }
    // Clears an older error, so the check below speaks only for alGenSources.
    alGetError();
    state->sources.resize(static_cast<std::size_t>(voices));
    alGenSources(voices, state->sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // No sources were made, so the destructor must find none to delete.
        state->sources.clear();
        error = "OpenAL could not make " + std::to_string(voices) + " voices";
        return nullptr;
    }
    // Distance is the audio system's business; OpenAL only places.
    alDistanceModel(AL_NONE);
    state->FindExtensions();
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(state)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<State> state) : _state(std::move(state)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() = default;

std::string OpenAlAudioDevice::Name() const {
    const ALCchar* name = alcGetString(_state->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "OpenAL";
}

int OpenAlAudioDevice::VoiceCount() const {
    return static_cast<int>(_state->sources.size());
}

AudioDevice::BufferId OpenAlAudioDevice::LoadBuffer(std::span<const float> samples, int sampleRate) {
    const std::vector<std::int16_t> pcm = ToPcm16(samples);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), sampleRate);
    _state->buffers.push_back(buffer);
    return buffer;
}

// A buffer must be detached from its sources before it can be deleted, and a source must be
// stopped before its buffer changes. Ids handed out by LoadBuffer are invalid afterwards.
void OpenAlAudioDevice::FreeBuffers() {
    StopAll();
    for (ALuint source : _state->sources) alSourcei(source, AL_BUFFER, 0);
    if (!_state->buffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(_state->buffers.size()), _state->buffers.data());
    }
    _state->buffers.clear();
}

void OpenAlAudioDevice::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
    ALfloat at[3];
    Mirror(position, at);
    alListenerfv(AL_POSITION, at);
    // OpenAL takes forward and up as six floats in a row. Our forward (0, 0, 1) becomes (0, 0,
    // -1), the way an OpenAL listener faces by default.
    ALfloat orientation[6];
    Mirror(forward, orientation);
    Mirror(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioDevice::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

void OpenAlAudioDevice::Play(int voice, BufferId buffer, const VoicePlacement& placement) {
    const ALuint source = _state->sources[static_cast<std::size_t>(voice)];
    // A playing or paused source rejects a new buffer.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // A relative source at the origin sits on the listener, which gives screen sounds no
    // direction.
    alSourcei(source, AL_SOURCE_RELATIVE, placement.inWorld ? AL_FALSE : AL_TRUE);
    // Written for screen sounds too, since the voice may still hold a world position from its last
    // play.
    ALfloat position[3] = {0.f, 0.f, 0.f};
    if (placement.inWorld) Mirror(placement.position, position);
    alSourcefv(source, AL_POSITION, position);
    alSourcef(source, AL_GAIN, placement.gain);
    alSourcef(source, AL_PITCH, placement.pitch);
    alSourcePlay(source);
}

void OpenAlAudioDevice::StopAll() {
    StopEach(_state->sources);
    // Otherwise the resume in SetPaused would start the stopped voices again.
    _state->pausedSources.clear();
}

void OpenAlAudioDevice::SetPaused(bool paused) {
    // In the fallback a second pause would find no source playing and empty the list needed to
    // resume.
    if (paused == _state->paused) return;
    _state->paused = paused;
    if (_state->pause && _state->resume) {
        (paused ? _state->pause : _state->resume)(_state->device);
        return;
    }
    if (paused) {
        _state->pausedSources.clear();
        for (ALuint source : _state->sources) {
            ALint playing = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &playing);
            // Stopped voices are left out, since alSourcePlay would start them from the beginning.
            if (playing == AL_PLAYING) _state->pausedSources.push_back(source);
        }
        for (ALuint source : _state->pausedSources) alSourcePause(source);
    } else {
        // On a paused source this continues from where it stopped.
        for (ALuint source : _state->pausedSources) alSourcePlay(source);
        _state->pausedSources.clear();
    }
}

std::optional<double> OpenAlAudioDevice::Clock() const {
    if (!_state->clock) return std::nullopt;
    std::int64_t nanoseconds = 0;
    _state->clock(_state->device, kDeviceClock, 1, &nanoseconds);
    // 2,500,000,000 nanoseconds become 2.5 seconds.
    return static_cast<double>(nanoseconds) * 1e-9;
}

}  // namespace engine
