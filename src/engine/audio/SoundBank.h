#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/SoundDefinition.h"
#include "engine/platform/AudioDevice.h"

namespace engine {

// Every sound of the content, rendered: each file under content/Audio is one
// sound, named by its path below that folder without the extension
// ("content/Audio/Eat.json" is "Eat"). The samples stay in memory so that a
// device opened later (a browser's, after the first tap) gets them too.
class SoundBank {
public:
    static constexpr std::string_view kFolder = "Audio";

    struct Sound {
        std::string name;
        SoundPlayback playback;
        std::vector<float> samples;
        int sampleRate = 0;
        AudioDevice::BufferId buffer = 0;

        double Seconds() const {
            return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
        }
    };

    // Reads and renders every sound of the current content root; a broken
    // file is reported (naming the file and the field) and left out.
    void Load();
    // Hands every sound to the device as a buffer.
    void Upload(AudioDevice& device);
    void Clear() { _sounds.clear(), _index.clear(); }

    // -1 when there is no sound of that name.
    int Find(std::string_view name) const;
    const Sound& Get(int id) const { return _sounds[static_cast<std::size_t>(id)]; }
    int Count() const { return static_cast<int>(_sounds.size()); }

    // The samples of one definition (a patch rendered, or a clip decoded).
    static void Render(const SoundDefinition& definition, const DecodeContext& context, Sound& sound);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    void LoadOne(const std::string& name);

    std::vector<Sound> _sounds;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _index;
};

}  // namespace engine
