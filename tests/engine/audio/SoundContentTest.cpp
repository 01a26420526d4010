// Sounds as designers write them: synthesizer patches and recorded clips
// under content/Audio, rendered into the audio system's bank at load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Errors.h"
#include "support/EngineFixture.h"

namespace {

using engine::AudioSystem;
using engine::SoundBank;

// Builds a small content folder for each test and reads the outcome from the audio system's bank
// and the error report.
class SoundContentTest : public testing_support::EngineFixture {
protected:
    // A content root of its own holding the given files under Audio/.
    void Load(const std::vector<std::pair<std::string, std::string>>& files) {
        const std::filesystem::path root = TempDir() / "content";
        // A test may load several times, and a file left from an earlier round would be loaded
        // again and upset the error count.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Audio");
        for (const auto& [name, bytes] : files) {
            // A name may hold a folder, as "Clips/Stereo.wav" does, and opening a file does not
            // create the folders above it.
            std::filesystem::create_directories((root / "Audio" / name).parent_path());
            // Binary mode keeps clip bytes as they are; text mode on Windows would turn each
            // newline byte into two.
            std::ofstream(root / "Audio" / name, std::ios::binary) << bytes;
        }
        // Reset before UseContent, which loads the sounds, so that the count afterwards covers
        // this load alone.
        engine::ErrorReport::ResetCount();
        UseContent(root);
    }
    // Gives null for a name the bank does not hold, where Find returns a negative id. The pointer
    // leads into the bank, so fetch it anew after each Load.
    static const SoundBank::Sound* Sound(const char* name) {
        const int id = AudioSystem::Get().Bank().Find(name);
        return id < 0 ? nullptr : &AudioSystem::Get().Bank().Get(id);
    }
    // The largest distance from zero on either side: samples of 0.2 and -0.5 give 0.5, and an
    // empty list gives 0.
    static float Peak(const std::vector<float>& samples) {
        float peak = 0.f;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        return peak;
    }
};

TEST_F(SoundContentTest, APatchRendersToTheLengthOfItsEnvelopeAndExactlyItsPeak) {
    struct Case {
        const char* name;
        const char* synth;
        double seconds;
        float peak;
    };
    // The expected seconds are the sum of attack, hold and release, with parts left out counting
    // as nothing: Tone is 0.01 + 0.1 + 0.14 = 0.25. Slide names no peak, so its 0.8 pins down the
    // default.
    const std::vector<Case> cases{
        {"Tone", R"({"wave": "sine", "envelope": {"attack": 0.01, "hold": 0.1, "release": 0.14},
                     "pitch": {"start": 440}, "peak": 0.5})",
         0.25, 0.5f},
        {"Slide", R"({"wave": "square", "duty": 0.2, "envelope": {"release": 0.3, "curve": 3},
                      "pitch": {"start": 900, "end": 90}, "noise": 0.3,
                      "filter": {"lowpass": 4000, "lowpassEnd": 400, "highpass": 80}})",
         0.3, 0.8f},
        {"Steps", R"({"wave": "triangle", "envelope": {"attack": 0.002, "hold": 0.2},
                      "pitch": {"start": 660}, "arpeggio": {"ratios": [1, 1.25, 1.5], "step": 0.05},
                      "peak": 1})",
         0.202, 1.f},
        {"Rumble", R"({"wave": "noise", "envelope": {"attack": 0.2, "release": 0.6},
                       "pitch": {"start": 120}, "peak": 0.3, "seed": 9})",
         0.8, 0.3f},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases)
        files.emplace_back(std::string(c.name) + ".json", std::string(R"({"synth": )") + c.synth + "}");
    Load(files);
    ASSERT_EQ(engine::ErrorReport::ErrorCount(), 0) << engine::ErrorReport::LastError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundBank::Sound* sound = Sound(c.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->sampleRate, 44100);
        // Rounded to the nearest sample: Steps lasts 0.202 s, and 0.202 * 44100 = 8908.2 gives
        // 8908.
        EXPECT_EQ(sound->samples.size(), static_cast<std::size_t>(std::lround(c.seconds * 44100)));
        // The tolerance is tiny because the result has to be scaled to the peak after filtering
        // and noise, not merely kept below it.
        EXPECT_NEAR(Peak(sound->samples), c.peak, 1e-6f);
        // No click at either end, whatever the envelope: the first and last
        // samples are silent.
        EXPECT_EQ(sound->samples.front(), 0.f);
        EXPECT_EQ(sound->samples.back(), 0.f);
    }
    // The noise is the patch's own: the same file renders the same samples.
    const std::vector<float> first = Sound("Rumble")->samples;
    Load(files);
    // Compared exactly, float by float. The first result was copied out, so it does not change
    // with the second load.
    EXPECT_EQ(Sound("Rumble")->samples, first);
}

TEST_F(SoundContentTest, ABadFileNamesItsFieldAndIsLeftOutWhileTheOthersLoad) {
    const std::string good =
        R"({"synth": {"wave": "sine", "envelope": {"hold": 0.1}, "pitch": {"start": 440}}})";
    struct Case {
        const char* text;
        const char* field;
    };
    // Each text has one mistake, and the error must name the most exact field. A misspelt key is
    // named as written, a bad list entry by its index from zero, and a missing value by the key
    // that should have been there: lowpassEnd alone points at lowpass. The noise cases give no
    // pitch and are refused for other fields only, so pitch is needed by tones but not by noise.
    const std::vector<Case> cases{
        {R"({"synth": {"wave": "sqare", "envelope": {"hold": 0.1}, "pitch": {"start": 440}}})", "synth.wave"},
        {R"({"synth": {"wave": "sine", "envelope": {"atack": 0.1}, "pitch": {"start": 440}}})",
         "synth.envelope.atack"},
        {R"({"synth": {"wave": "sine", "envelope": {"attack": -1}, "pitch": {"start": 440}}})",
         "synth.envelope.attack"},
        {R"({"synth": {"wave": "sine", "envelope": {}, "pitch": {"start": 440}}})", "synth.envelope"},
        {R"({"synth": {"wave": "saw", "envelope": {"hold": 0.1}}})", "synth.pitch"},
        {R"({"synth": {"wave": "saw", "envelope": {"hold": 0.1}, "pitch": {"start": "high"}}})",
         "synth.pitch.start"},
        {R"({"synth": {"wave": "sine", "envelope": {"hold": 0.1}, "pitch": {"start": 440},
                       "arpeggio": {"ratios": [1, -2], "step": 0.1}}})",
         "synth.arpeggio.ratios[1]"},
        {R"({"synth": {"wave": "noise", "envelope": {"hold": 0.1}, "filter": {"lowpassEnd": 300}}})",
         "synth.filter.lowpass"},
        {R"({"synth": {"wave": "noise", "envelope": {"hold": 0.1}}, "gain": 2})", "gain"},
        {R"({"synth": {"wave": "noise", "envelope": {"hold": 0.1}}, "voices": 0})", "voices"},
        {R"({"synth": {"wave": "noise", "envelope": {"hold": 0.1}}, "placed": "yes"})", "placed"},
        {R"({"clip": ""})", "clip"},
        {R"({"clip": "Audio/Missing"})", "clip"},
    };
    engine::ErrorReport::SetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The good file goes in beside the bad one in each round, to show that one refusal does
        // not stop the rest.
        Load({{"Good.json", good}, {"Bad.json", c.text}});
        EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
        // The closing quote is part of the search, so "synth.envelope" cannot be satisfied by an
        // error about "synth.envelope.attack".
        EXPECT_NE(engine::ErrorReport::LastError().find(std::string("content/Audio/Bad.json: field '") +
                                                        c.field + "'"),
                  std::string::npos)
            << engine::ErrorReport::LastError();
        EXPECT_EQ(Sound("Bad"), nullptr);
        EXPECT_NE(Sound("Good"), nullptr);
    }
    // Neither or both of the two sources names the file alone.
    Load({{"Bad.json", R"({"gain": 0.5})"}});
    EXPECT_NE(engine::ErrorReport::LastError().find("content/Audio/Bad.json: either"), std::string::npos)
        << engine::ErrorReport::LastError();
}

// A little-endian WAV file of the given sample format and frames.
std::string WavFile(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    const std::string& data) {
    // The data must be of even length, as RIFF pads odd chunks and nothing is padded here. The
    // callers pass 4000 and 1500 bytes.
    std::string file = "RIFF";
    const auto put32 = [&file](std::uint32_t v) {
        // Shifting writes the lowest byte first whatever the host's own byte order: 0x01020304
        // becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i) file += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto put16 = [&file](std::uint16_t v) {
        file += static_cast<char>(v & 0xFF);
        file += static_cast<char>(v >> 8);
    };
    // The size counts what follows this field: 4 bytes for "WAVE", 8 + 16 for the format chunk and
    // 8 for the data chunk's header make 36, plus the samples.
    put32(static_cast<std::uint32_t>(36 + data.size()));
    file += "WAVEfmt ";
    // The length of the six format fields below: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(16);
    put16(tag);
    put16(channels);
    put32(rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
    put32(rate * channels * bits / 8);
    put16(static_cast<std::uint16_t>(channels * bits / 8));
    put16(bits);
    file += "data";
    put32(static_cast<std::uint32_t>(data.size()));
    return file + data;
}

TEST_F(SoundContentTest, RecordedClipsLoadIntoTheSameBankMixedToMono) {
    // 16-bit stereo: left at half scale, right at a quarter below zero.
    std::string pcm16;
    // One frame, low bytes first: 0x4000 is 16384 / 32768 = 0.5 and 0xE000 is -8192 / 32768 =
    // -0.25. The explicit length is needed because the zero bytes would otherwise end the string.
    for (int i = 0; i < 1000; ++i) pcm16 += std::string("\x00\x40\x00\xE0", 4);
    // 24-bit mono at three quarters below zero.
    std::string pcm24;
    // 0xA00000 as a signed 24-bit number is -6291456, and divided by 8388608 that is -0.75.
    for (int i = 0; i < 500; ++i) pcm24 += std::string("\x00\x00\xA0", 3);
    const std::filesystem::path chirp = Fixture("audio") / "Clips" / "Chirp.ogg";
    std::ifstream ogg(chirp, std::ios::binary);
    // Stream buffer iterators take each byte as it is, whitespace included. The braces keep the
    // line from being read as a function declaration.
    const std::string oggBytes{std::istreambuf_iterator<char>(ogg), std::istreambuf_iterator<char>()};
    engine::ErrorReport::SetQuiet(true);
    // Clips are named without an extension, and both .wav and .ogg files are found that way.
    Load({{"Stereo.json", R"({"clip": "Audio/Clips/Stereo"})"},
          {"Deep.json", R"({"clip": "Audio/Clips/Deep", "gain": 0.5})"},
          {"Chirp.json", R"({"clip": "Audio/Clips/Chirp", "placed": true})"},
          {"Broken.json", R"({"clip": "Audio/Clips/Broken"})"},
          {"Clips/Stereo.wav", WavFile(1, 2, 22050, 16, pcm16)},
          {"Clips/Deep.wav", WavFile(1, 1, 48000, 24, pcm24)},
          {"Clips/Chirp.ogg", oggBytes},
          {"Clips/Broken.ogg", "not a recording"}});

    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
    EXPECT_NE(engine::ErrorReport::LastError().find("content/Audio/Broken.json: field 'clip'"),
              std::string::npos)
        << engine::ErrorReport::LastError();
    ASSERT_NE(Sound("Stereo"), nullptr);
    // The clip keeps its own rate and is not converted to the 44100 of rendered patches.
    EXPECT_EQ(Sound("Stereo")->sampleRate, 22050);
    EXPECT_EQ(Sound("Stereo")->samples.size(), 1000u);
    // Mono is the mean of the channels: (0.5 - 0.25) / 2 = 0.125. The 1000 frames therefore give
    // 1000 samples, not 2000.
    EXPECT_NEAR(Sound("Stereo")->samples[500], 0.125f, 1e-4f);
    ASSERT_NE(Sound("Deep"), nullptr);
    EXPECT_EQ(Sound("Deep")->samples.size(), 500u);
    // Still -0.75 although the file asks for a gain of 0.5: the gain is kept with the playback
    // settings and not worked into the samples.
    EXPECT_NEAR(Sound("Deep")->samples[0], -0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(Sound("Deep")->playback.gain, 0.5f);
    // 0.4 s of a tone at half scale, Vorbis-coded at its lowest quality.
    ASSERT_NE(Sound("Chirp"), nullptr);
    // Lossy coding does not give back the exact samples, so length and peak are checked with wider
    // margins than for the WAV clips.
    EXPECT_NEAR(Sound("Chirp")->Seconds(), 0.4, 0.01);
    EXPECT_NEAR(Peak(Sound("Chirp")->samples), 0.5f, 0.1f);
    EXPECT_TRUE(Sound("Chirp")->playback.placed);
}

}  // namespace
