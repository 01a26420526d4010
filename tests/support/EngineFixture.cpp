/*
 * Puts the process-wide engine into a known state before a test and tidies up after it. SetUp
 * starts it headless, resets it, then points preferences and content at the test's own choices;
 * TearDown resets it again and drops the temporary folder. Tests advance the game in between
 * through Step and RunFor.
 */
#include "support/EngineFixture.h"

#include <unistd.h>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "support/MemoryPreferencesStorage.h"

namespace testing_support {

void EngineFixture::SetUp() {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine::Get().Reset();
    engine::ErrorReport::ResetCount();
    engine::Random::Seed(12345);
    // Never the player's own saved data.
    engine::Preferences::SetStorage(std::make_unique<MemoryPreferencesStorage>(preferences));
    UseContent(KORVO_SOURCE_CONTENT_DIR);
}

void EngineFixture::TearDown() {
    engine::Engine::Get().Reset();
    engine::ErrorReport::SetQuiet(false);
    if (!_tempDir.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code error;
        std::filesystem::remove_all(_tempDir, error);
    }
}

void EngineFixture::Step(float deltaTime, int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Frame(deltaTime);
}

void EngineFixture::RunFor(float seconds, float deltaTime) {
    // The small slack absorbs rounding: 0.1 s in steps of 0.02 is five frames, even if the summed
    // clock ends a hair short. The step must move the clock forward, or the loop never ends.
    const double end = engine::Time::Now() + seconds - 1e-6;
    while (engine::Time::Now() < end) Step(deltaTime);
}

void EngineFixture::UseContent(const std::filesystem::path& root) {
    // The root changes first, so nothing loaded afterwards comes from the old tree.
    engine::ContentRoot::Set(root);
    engine::AssetStore::Clear();
    engine::EngineSetup::LoadProjectSettings();
}

std::filesystem::path EngineFixture::Fixture(const char* name) {
    return std::filesystem::path(KORVO_TEST_FIXTURES_DIR) / name;
}

std::filesystem::path EngineFixture::TempDir() {
    if (_tempDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvo-test-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _tempDir = pattern;
    }
    return _tempDir;
}

}  // namespace testing_support
