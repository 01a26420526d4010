/*
 * Finds the sound files of the content root, renders or decodes each to mono samples and keeps
 * them under an id, which is the sound's position in the list. Load goes through LoadOne for each
 * name, and Render chooses between the synthesizer and a recorded clip. Upload comes after Load
 * and can be repeated for another device, since the samples stay here.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Errors.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Resource paths of every JSON file below the folder, sorted so that sounds
// get the same ids on every run.
std::vector<std::string> SoundNames() {
    std::vector<std::string> names;
    const fs::path folder = ContentRoot::Get() / SoundBank::kFolder;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return names;
    // The error code keeps the walk from throwing; a failure ends it, and the names found so far
    // are kept.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
        // A file Steps/Grass.json in the folder becomes "Steps/Grass", with forward slashes on
        // every platform.
        names.push_back(fs::relative(it->path(), folder, error).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    // A file that cannot be opened yields no bytes, which the decoders then refuse.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DecodeClip(const std::string& clip, const DecodeContext& context, SoundBank::Sound& sound) {
    struct Kind {
        const char* extension;
        bool (*decode)(std::span<const std::uint8_t>, SoundClip&, std::string&);
    };
    static constexpr Kind kKinds[] = {{".wav", &SoundClip::DecodeWav}, {".ogg", &SoundClip::DecodeOgg}};
    // The first extension with a file wins. A broken .wav is reported even if an .ogg of the same
    // name lies beside it.
    for (const Kind& kind : kKinds) {
        const auto file = ContentRoot::FileFor(clip, kind.extension);
        std::error_code error;
        if (!file || !fs::is_regular_file(*file, error)) continue;
        SoundClip decoded;
        std::string why;
        if (!kind.decode(ReadBytes(*file), decoded, why)) {
            context.Fail("a readable clip, but content/" + clip + kind.extension + " is " + why);
        }
        sound.samples = std::move(decoded.samples);
        sound.sampleRate = decoded.sampleRate;
        return;
    }
    context.Fail("a clip at content/" + clip + ".wav or .ogg, and there is none");
}

}  // namespace

void SoundBank::Render(const SoundDefinition& definition, const DecodeContext& context, Sound& sound) {
    sound.playback = definition.playback;
    if (definition.synthesized) {
        sound.samples = Synthesizer::Render(definition.synth);
        sound.sampleRate = Synthesizer::kSampleRate;
        return;
    }
    // The caller's context is const, so the field is set on a copy.
    DecodeContext clipContext = context;
    clipContext.SetField("clip");
    DecodeClip(definition.clip, clipContext, sound);
}

void SoundBank::Load() {
    Clear();
    for (const std::string& name : SoundNames()) LoadOne(name);
}

void SoundBank::LoadOne(const std::string& name) {
    const std::string path = std::string(kFolder) + "/" + name;
    try {
        DecodeContext context(ContentRoot::DisplayName(path), false);
        const SoundDefinition definition = SoundDefinition::FromJson(AssetStore::Document(path), context);
        Sound sound;
        sound.name = name;
        Render(definition, context, sound);
        // Count() is the position the sound is about to take, so the name must be entered before
        // the push. Reading and rendering come earlier still, so a file that fails there leaves no
        // entry in either container.
        _index.emplace(name, Count());
        _sounds.push_back(std::move(sound));
    } catch (const std::exception& e) {
        // The error ends here, so one broken file does not keep the rest from loading.
        ErrorReport::Error(e.what());
    }
}

void SoundBank::Upload(AudioDevice& device) {
    for (Sound& sound : _sounds) sound.buffer = device.LoadBuffer(sound.samples, sound.sampleRate);
}

int SoundBank::Find(std::string_view name) const {
    const auto it = _index.find(name);
    return it == _index.end() ? -1 : it->second;
}

}  // namespace engine
