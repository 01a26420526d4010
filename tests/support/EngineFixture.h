#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/time/Time.h"
#include "support/MemoryPreferencesStorage.h"

namespace testing_support {

// Every engine and game test starts from an empty world with a fresh clock,
// a fixed random seed and the real content tree.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs whole frames of the engine's frame loop.
    void Step(float deltaTime = engine::Time::kHeadlessDeltaTime, int frames = 1);
    // Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds, float deltaTime = engine::Time::kHeadlessDeltaTime);
    // Switches the content root (and forgets loaded assets).
    void UseContent(const std::filesystem::path& root);
    // A fixture content tree under tests/fixtures/.
    static std::filesystem::path Fixture(const char* name);
    // An empty temporary folder, removed at the end of the test.
    std::filesystem::path TempDir();

    // What the preferences store keeps, unless a test points it elsewhere.
    std::shared_ptr<MemoryPreferencesStorage::Contents> preferences =
        std::make_shared<MemoryPreferencesStorage::Contents>();

private:
    std::filesystem::path _tempDir;
};

}  // namespace testing_support
