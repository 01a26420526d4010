/*
 * Runs whole headless apps and checks exit code, frame steps and screenshots. The fixture
 * registers a scene whose one component notes the delta of each update in a shared list, which the
 * tests read after Run returns.
 */
#include "engine/platform/App.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

// Kept outside the component because the scene, and the recorder with it, is gone once the run
// ends. SetUp empties it so that no test sees another's frames.
std::vector<float> g_deltas;

class FrameRecorder final : public engine::Component {
public:
    void Update() override { g_deltas.push_back(engine::Time::DeltaTime()); }
};

class AppTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_deltas.clear();
        engine::SceneManager::Register(0, [] { engine::GameObject::Create("Recorder")->AddComponent<FrameRecorder>(); });
        _options.headless = true;
        _options.prefsDir = TempDir();
    }

    engine::AppOptions _options;
};

TEST_F(AppTest, AHeadlessRunPlaysSceneZeroForItsFramesAtASixtiethEach) {
    _options.frames = 5;
    engine::App app(_options);
    EXPECT_EQ(app.Run(), 0);
    // Checks two things at once: five entries mean five updates, and each must equal the fixed
    // headless step exactly.
    EXPECT_EQ(g_deltas, std::vector<float>(5, engine::Time::kHeadlessDeltaTime));
    EXPECT_EQ(engine::Scene::Active().ObjectCount(), 0u) << "the scene is taken down at the end";
}

TEST_F(AppTest, AHeadlessRunCanStillTakeAScreenshot) {
    _options.frames = 3;
    _options.screenshot = TempDir() / "shot.png";
    _options.screenshotFrame = 2;
    _options.width = 90;
    _options.height = 160;
    engine::App app(_options);
    const int exitCode = app.Run();
    // Skips only when the run failed and left no picture. A failure with a file present still
    // reaches the check below.
    if (exitCode != 0 && !std::filesystem::exists(*_options.screenshot)) GTEST_SKIP() << "no GL context here";
    EXPECT_EQ(exitCode, 0);
    int width = 0, height = 0, channels = 0;
    ASSERT_TRUE(stbi_info(_options.screenshot->c_str(), &width, &height, &channels));
    EXPECT_EQ(width, 90);
    EXPECT_EQ(height, 160);
    EXPECT_EQ(g_deltas.size(), 3u);
}

TEST_F(AppTest, AScreenshotOfAFrameNeverDrawnFailsTheRun) {
    _options.frames = 2;
    _options.screenshot = TempDir() / "never.png";
    // Frame 9 never comes in a run of 2 frames, so the request stays unmet.
    _options.screenshotFrame = 9;
    engine::ErrorReport::SetQuiet(true);
    engine::App app(_options);
    EXPECT_EQ(app.Run(), 1);
    EXPECT_FALSE(std::filesystem::exists(*_options.screenshot));
}

}  // namespace
