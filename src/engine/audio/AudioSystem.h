#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/ListenerView.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRef.h"
#include "engine/audio/VoicePool.h"
#include "engine/core/Engine.h"
#include "engine/platform/AudioDevice.h"

namespace engine {

// A voice the audio system started, as a trace would tell it.
struct VoiceStart {
    std::string_view sound;
    float gain;      // as sent to the device, distance and merging included
    float pitch;     // 1 as made
    float x;         // -1 left edge of the screen .. 1 right edge; 0 for the screen's own sounds
    bool placed;     // heard in the arena rather than on the screen
    int merged;      // how many requests of this frame it stands for
    double clock;    // seconds of output since the device opened
    double seconds;  // how long it sounds
};

class VoiceObserver {
public:
    virtual ~VoiceObserver() = default;
    virtual void OnVoiceStarted(const VoiceStart& voice) = 0;
};

// The game's sound, asked for by name. Requests collect during the frame:
// a placed sound off the screen is dropped at once, and of several requests
// for one sound in one frame the loudest stands for all (a little louder
// for the crowd). At the end of the frame the survivors take voices from a
// fixed pool, the most important and nearest first. Nothing here allocates
// once the sounds are loaded, whatever the number of requests.
class AudioSystem final : public FrameStage {
public:
    struct FrameCounts {
        int requests = 0;
        int unheard = 0;  // placed off the screen, or no camera to hear from
        int started = 0;
        int dropped = 0;  // no voice worth taking
    };

    static AudioSystem& Get();

    // Until the platform opens its output, a null device stands in.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *_device; }
    // Renders the sounds of the current content root (again) and hands them to the device.
    void LoadSounds();
    const SoundBank& Bank() const { return _bank; }

    // A sound of the arena at a world position; `pitch` 1 is as made.
    void PlayAt(SoundRef& sound, const Vector3& position, float pitch = 1.f);
    void PlayAt(std::string_view sound, const Vector3& position, float pitch = 1.f);
    // A sound of the screen, the same wherever the camera is.
    void Play(SoundRef& sound, float pitch = 1.f);
    void Play(std::string_view sound, float pitch = 1.f);

    // Muted, nothing sounds and nothing starts.
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }
    // The app in the background: the output stops where it is.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }

    void SetVoiceObserver(VoiceObserver* observer) { _observer = observer; }
    // What the last frame's requests came to.
    const FrameCounts& LastFrame() const { return _lastFrame; }

    void RunStage() override;
    void ResetStage() override;

private:
    struct Pending {
        int requests = 0;
        float score = 0.f;
        float x = 0.f;
        VoicePlacement placement;
    };

    AudioSystem();
    int Find(SoundRef& sound) const;
    void Request(int sound, const std::optional<Vector3>& position, float pitch);
    void LookFromCamera();
    void StartPending();
    void Start(int sound, Pending& pending);
    double Clock() const;

    std::unique_ptr<AudioDevice> _device;
    SoundBank _bank;
    std::uint32_t _load = 0;  // counts the loads, so that SoundRefs know when to look again
    ListenerView _view;
    VoicePool _voices;
    std::vector<Pending> _pending;  // one per sound
    std::vector<int> _asked;        // the sounds with requests this frame
    std::uint64_t _viewFrame = ~0ull;
    double _now = 0.0;
    bool _muted = false;
    bool _paused = false;
    VoiceObserver* _observer = nullptr;
    FrameCounts _frame;
    FrameCounts _lastFrame;
};

}  // namespace engine
