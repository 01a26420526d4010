#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/NullAudioDevice.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

using engine::AudioSystem;
using engine::NullAudioDevice;
using engine::Vector3;

// Three sounds of the fixture content: "Thud" (placed, a second long, any
// number of voices, priority 10), "Ping" (placed, at most two at once,
// priority 20) and "Click" (the screen's, priority 90). A camera looks
// straight down on the origin with a view 20 units high and 11.25 wide.
class AudioSystemTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::Set(540, 960);
        UseContent(Fixture("audio"));
        auto owned = std::make_unique<NullAudioDevice>(engine::VoicePool::kVoiceCount);
        device = owned.get();
        Audio().SetDevice(std::move(owned));
        engine::GameObject* camera = engine::GameObject::Create("Camera");
        camera->GetTransform().SetPosition({0.f, 50.f, 0.f});
        camera->GetTransform().SetRotation(engine::Rotation::Euler(90.f, 0.f, 0.f));
        camera->AddComponent<engine::Camera>().SetOrthographicSize(10.f);
    }
    void TearDown() override {
        Audio().SetDevice(nullptr);
        EngineFixture::TearDown();
    }
    static AudioSystem& Audio() { return AudioSystem::Get(); }
    // What each voice played last, by voice.
    std::map<int, NullAudioDevice::PlayRecord> LastPlayByVoice() const {
        std::map<int, NullAudioDevice::PlayRecord> last;
        for (const auto& play : device->Plays()) last[play.voice] = play;
        return last;
    }

    NullAudioDevice* device = nullptr;
};

TEST_F(AudioSystemTest, WhenVoicesRunShortTheNearestAreKept) {
    // Thirty thuds asked one frame after another, in a scrambled order of
    // distance from the middle: the twenty-four nearest hold the voices.
    std::vector<float> distances;
    for (int i = 0; i < 30; ++i) distances.push_back(0.25f * static_cast<float>((i * 7) % 30));
    for (const float z : distances) {
        Audio().PlayAt("Thud", {0.f, 0.f, z});
        Step(0.001f);
    }
    const auto last = LastPlayByVoice();
    ASSERT_EQ(last.size(), static_cast<std::size_t>(engine::VoicePool::kVoiceCount));
    std::vector<float> held;
    for (const auto& [voice, play] : last) held.push_back(play.placement.position.z);
    std::sort(held.begin(), held.end());
    std::sort(distances.begin(), distances.end());
    distances.resize(held.size());
    EXPECT_EQ(held, distances);

    // A sound that matters more than any thud still gets a voice.
    Audio().Play("Click");
    Step();
    EXPECT_EQ(device->Plays().back().buffer, Audio().Bank().Get(Audio().Bank().Find("Click")).buffer);
    EXPECT_EQ(Audio().LastFrame().started, 1);
}

TEST_F(AudioSystemTest, RepeatsOfOneSoundInOneFrameAreOneVoiceAtTheLoudest) {
    const std::vector<Vector3> spots{{3.f, 0.f, 6.f}, {1.f, 0.f, -1.f}, {-4.f, 0.f, 2.f}};
    for (const Vector3& spot : spots) Audio().PlayAt("Thud", spot);
    Audio().PlayAt("Ping", {2.f, 0.f, 2.f});
    Step();
    ASSERT_EQ(device->PlayCount(), 2u);
    const auto plays = device->Plays();
    const auto thud =
        std::find_if(plays.begin(), plays.end(), [](const auto& p) { return p.placement.gain > 0.6f; });
    ASSERT_NE(thud, plays.end());
    EXPECT_EQ(thud->placement.position, spots[1]);
    // One thud alone at that spot, then three merged are louder, but not three times.
    Step(1.1f);
    device->ForgetPlays();
    Audio().PlayAt("Thud", spots[1]);
    Step();
    const float alone = device->Plays().back().placement.gain;
    EXPECT_GT(thud->placement.gain, alone);
    EXPECT_LT(thud->placement.gain, 1.5f * alone + 1e-6f);
}

TEST_F(AudioSystemTest, OffScreenIsNotHeardAndTheEdgesAreFainterAndToTheirSide) {
    struct Spot {
        Vector3 position;
        bool heard;
    };
    // The view reaches 5.625 to each side and 10 up and down, and 10% past that.
    const std::vector<Spot> spots{
        {{0.f, 0.f, 0.f}, true},    {{-5.5f, 0.f, 0.f}, true}, {{6.1f, 0.f, 0.f}, true},
        {{6.4f, 0.f, 0.f}, false},  {{0.f, 0.f, 10.9f}, true}, {{0.f, 0.f, -11.5f}, false},
        {{40.f, 0.f, 40.f}, false},
    };
    std::vector<float> gains;
    for (const Spot& spot : spots) {
        device->ForgetPlays();
        Audio().PlayAt("Ping", spot.position);
        Step(0.6f);
        EXPECT_EQ(device->PlayCount(), spot.heard ? 1u : 0u) << spot.position.x << ", " << spot.position.z;
        EXPECT_EQ(Audio().LastFrame().unheard, spot.heard ? 0 : 1);
        if (spot.heard) gains.push_back(device->Plays().back().placement.gain);
    }
    EXPECT_FLOAT_EQ(gains[0], 0.5f);
    EXPECT_LT(gains[1], gains[0]);
    EXPECT_LT(gains[3], gains[1]);  // the top edge is farther than the side
    // OpenAL's listener hangs over the middle of the view, looking down.
    EXPECT_NEAR(device->ListenerPosition().x, 0.f, 1e-4f);
    EXPECT_NEAR(device->ListenerPosition().y, 10.f, 1e-3f);
    EXPECT_NEAR(device->ListenerForward().y, -1.f, 1e-5f);

    // The screen's own sounds do not care where the camera is.
    ASSERT_NE(engine::Camera::Main(), nullptr);
    engine::Destroy(&engine::Camera::Main()->GetGameObject());
    Step();
    device->ForgetPlays();
    Audio().PlayAt("Thud", {0.f, 0.f, 0.f});
    Audio().Play("Click");
    Step();
    ASSERT_EQ(device->PlayCount(), 1u);
    EXPECT_FALSE(device->Plays().back().placement.inWorld);
}

TEST_F(AudioSystemTest, ASoundKeptToTwoVoicesGivesTheOldestUpForTheNewest) {
    for (int i = 0; i < 3; ++i) {
        Audio().PlayAt("Ping", {0.f, 0.f, 0.f});
        Step();
    }
    const auto plays = device->Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_NE(plays[0].voice, plays[1].voice);
    EXPECT_EQ(plays[2].voice, plays[0].voice);
    // A farther one is worth less than both voices it could take.
    Audio().PlayAt("Ping", {5.f, 0.f, 9.f});
    Step();
    EXPECT_EQ(device->PlayCount(), 3u);
    EXPECT_EQ(Audio().LastFrame().dropped, 1);
}

TEST_F(AudioSystemTest, MutedNothingSoundsUntilUnmuted) {
    Audio().PlayAt("Thud", {0.f, 0.f, 0.f});
    Step();
    Audio().SetMuted(true);
    EXPECT_EQ(device->MasterGain(), 0.f);
    EXPECT_EQ(device->StopAllCount(), 1);
    Audio().Play("Click");
    Audio().PlayAt("Ping", {0.f, 0.f, 0.f});
    Step();
    EXPECT_EQ(device->PlayCount(), 1u);
    Audio().SetMuted(false);
    EXPECT_EQ(device->MasterGain(), 1.f);
    Audio().Play("Click");
    Step();
    EXPECT_EQ(device->PlayCount(), 2u);
    // Unknown names are nobody's business at run time.
    Audio().Play("NoSuchSound");
    Step();
    EXPECT_EQ(device->PlayCount(), 2u);
}

}  // namespace
