/*
 * Gathers the sound requests of a frame and starts at most one new voice per sound when the frame
 * ends. The play calls turn a name into an id and pass it to Request, which keeps the best
 * placement in that sound's slot of _pending and lists the id in _asked. RunStage then updates the
 * listener, ranks the listed ids by score, starts them and empties both. LoadSounds has to run
 * before requests can find a sound, because it fills the bank and sizes _pending to match.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/NullAudioDevice.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.f;

// A crowd of one sound in one frame is a little louder than one, never a wall.
float CrowdBoost(int requests) {
    // Each doubling adds 0.2: one request gives 1, two give 1.2, four give 1.4, and from six on
    // the cap of 1.5 holds. The count must be at least 1, which Start ensures by taking only
    // sounds listed in _asked.
    return std::min(1.5f, 1.f + 0.2f * std::log2(static_cast<float>(requests)));
}

}  // namespace

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    return system;
}

AudioSystem::AudioSystem() : _device(std::make_unique<NullAudioDevice>(VoicePool::kVoiceCount)) {}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (_device) _device->StopAll();
    // A null argument becomes a null device, so the other methods can use _device without a check.
    _device = device ? std::move(device) : std::make_unique<NullAudioDevice>(VoicePool::kVoiceCount);
    _voices.Clear();
    // Buffer ids belong to one device, so the samples kept in the bank are loaded again and the
    // old ids overwritten.
    _bank.Upload(*_device);
    _device->SetMasterGain(_muted ? 0.f : 1.f);
    _device->SetPaused(_paused);
}

void AudioSystem::LoadSounds() {
    _device->FreeBuffers();
    _voices.Clear();
    _bank.Load();
    // Ids are positions in the bank and may shift with new content; the raised count makes each
    // SoundRef look its name up again.
    ++_load;
    _bank.Upload(*_device);
    // Request indexes this by sound id without a bounds check, so it must have one slot per sound
    // in the bank.
    _pending.assign(static_cast<std::size_t>(_bank.Count()), Pending{});
    _asked.clear();
    _asked.reserve(static_cast<std::size_t>(_bank.Count()));
}

int AudioSystem::Find(SoundRef& sound) const {
    // A missing name is remembered as -1 too, so it costs one lookup per load, not one per
    // request.
    if (sound._load != _load) {
        sound._id = _bank.Find(sound._name);
        sound._load = _load;
    }
    return sound._id;
}

void AudioSystem::PlayAt(SoundRef& sound, const Vector3& position, float pitch) {
    ++_frame.requests;
    if (_muted) return;
    if (const int id = Find(sound); id >= 0) Request(id, position, pitch);
}

void AudioSystem::Play(SoundRef& sound, float pitch) {
    ++_frame.requests;
    if (_muted) return;
    if (const int id = Find(sound); id >= 0) Request(id, std::nullopt, pitch);
}

void AudioSystem::PlayAt(std::string_view sound, const Vector3& position, float pitch) {
    ++_frame.requests;
    if (_muted) return;
    if (const int id = _bank.Find(sound); id >= 0) Request(id, position, pitch);
}

void AudioSystem::Play(std::string_view sound, float pitch) {
    ++_frame.requests;
    if (_muted) return;
    if (const int id = _bank.Find(sound); id >= 0) Request(id, std::nullopt, pitch);
}

void AudioSystem::Request(int sound, const std::optional<Vector3>& position, float pitch) {
    const SoundBank::Sound& definition = _bank.Get(sound);
    VoicePlacement placement;
    // The lower bound also keeps Start from dividing by zero when it works out the duration.
    placement.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    float heard = 1.f;
    float x = 0.f;
    // A position counts only if the definition is placed; otherwise the sound plays centred at its
    // full gain, even through PlayAt.
    if (definition.playback.placed && position) {
        LookFromCamera();
        const auto hearing = _view.Hear(*position);
        if (!hearing) {
            ++_frame.unheard;
            return;
        }
        heard = hearing->gain;
        x = hearing->x;
        placement.inWorld = true;
        placement.position = *position;
    }
    placement.gain = definition.playback.gain * heard;
    // The added 1 lets sounds of priority 0 still rank by gain. Priority 50 at gain 0.5 scores
    // 25.5 and beats priority 20 at full gain with 21.
    const float score = static_cast<float>(definition.playback.priority + 1) * placement.gain;
    Pending& pending = _pending[static_cast<std::size_t>(sound)];
    if (pending.requests == 0) _asked.push_back(sound);
    ++pending.requests;
    // The count is raised before this return, so quieter requests still add to the crowd. The
    // first request is stored even with a score of 0.
    if (pending.requests > 1 && score <= pending.score) return;
    pending.score = score;
    pending.x = x;
    pending.placement = placement;
}

void AudioSystem::LookFromCamera() {
    // The camera is read once per frame, by the first placed request or by RunStage, so later
    // camera moves in that frame do not count.
    if (_viewFrame == Time::FrameCount()) return;
    _viewFrame = Time::FrameCount();
    const float aspect =
        static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, Screen::Height()));
    _view.Look(Camera::Main(), aspect);
}

void AudioSystem::RunStage() {
    _now += Time::DeltaTime();
    LookFromCamera();
    if (_view.Sees()) _device->SetListener(_view.ListenerPosition(), _view.Forward(), _view.Up());
    StartPending();
    // The counts are handed over after StartPending, which still adds to started and dropped.
    _lastFrame = _frame;
    _frame = {};
}

void AudioSystem::StartPending() {
    // Scarce voices go to the sounds worth most; ties keep the order asked.
    // A few sounds at most: an insertion sort, which needs no memory.
    const auto worth = [this](int sound) { return _pending[static_cast<std::size_t>(sound)].score; };
    for (std::size_t i = 1; i < _asked.size(); ++i) {
        const int sound = _asked[i];
        std::size_t j = i;
        for (; j > 0 && worth(_asked[j - 1]) < worth(sound); --j) _asked[j] = _asked[j - 1];
        _asked[j] = sound;
    }
    for (const int sound : _asked) {
        Pending& pending = _pending[static_cast<std::size_t>(sound)];
        Start(sound, pending);
        // The count must return to 0, or Request would not list this sound again next frame.
        pending = Pending{};
    }
    _asked.clear();
}

void AudioSystem::Start(int sound, Pending& pending) {
    const SoundBank::Sound& definition = _bank.Get(sound);
    VoicePlacement& placement = pending.placement;
    const float boost = CrowdBoost(pending.requests);
    // Only the gain is capped: 0.9 asked for twice gives 1.08 and plays at 1, while the score
    // keeps its full boost.
    placement.gain = std::min(1.f, placement.gain * boost);
    // Pitch changes the playing speed, so two seconds at pitch 4 last half a second.
    const double seconds = definition.Seconds() / placement.pitch;
    const int voice = _voices.Start(sound, pending.score * boost, _now, seconds, definition.playback.voices);
    if (voice < 0) {
        ++_frame.dropped;
        return;
    }
    _device->Play(voice, definition.buffer, placement);
    ++_frame.started;
    if (_observer) {
        _observer->OnVoiceStarted({definition.name, placement.gain, placement.pitch, pending.x,
                                   placement.inWorld, pending.requests, Clock(), seconds});
    }
}

double AudioSystem::Clock() const {
    return _device->Clock().value_or(_now);
}

void AudioSystem::SetMuted(bool muted) {
    _muted = muted;
    _device->SetMasterGain(muted ? 0.f : 1.f);
    if (!muted) return;
    _device->StopAll();
    _voices.Clear();
    // Requests made before muting in this frame are dropped too, so they cannot start at its end.
    for (const int sound : _asked) _pending[static_cast<std::size_t>(sound)] = Pending{};
    _asked.clear();
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    _device->SetPaused(paused);
}

void AudioSystem::ResetStage() {
    // Muting stops the voices and drops the pending requests; unmuting then leaves the sound on.
    SetMuted(true);
    SetMuted(false);
    SetPaused(false);
    _frame = {};
    _lastFrame = {};
    // Forces a fresh look at the camera even if the frame number has not moved on.
    _viewFrame = ~0ull;
}

}  // namespace engine
