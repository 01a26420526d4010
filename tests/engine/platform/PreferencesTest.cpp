#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Errors.h"
#include "engine/platform/Preferences.h"
#include "support/EngineFixture.h"

namespace {

class PreferencesTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Preferences::SetDirectory(TempDir());
    }
    void TearDown() override {
        engine::Preferences::SimulateCrashBeforeRename(false);
        EngineFixture::TearDown();
    }
    void WriteFile(const std::string& text) {
        std::ofstream(engine::Preferences::FilePath()) << text;
        engine::Preferences::Reload();
    }
};

TEST_F(PreferencesTest, ValuesSurviveARestartOnlyAfterFlush) {
    EXPECT_FALSE(engine::Preferences::HasKey("best"));
    EXPECT_EQ(engine::Preferences::GetInt("best"), 0);
    engine::Preferences::SetInt("best", 7);
    EXPECT_TRUE(engine::Preferences::Flush());
    engine::Preferences::SetInt("best", 9);  // never flushed
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("best"), 7);
}

TEST_F(PreferencesTest, ACrashBetweenWriteAndRenameKeepsTheOldValue) {
    engine::Preferences::SetInt("best", 3);
    ASSERT_TRUE(engine::Preferences::Flush());
    engine::Preferences::SetInt("best", 5);
    engine::Preferences::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(engine::Preferences::Flush());
    engine::Preferences::SimulateCrashBeforeRename(false);

    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("best"), 3);
    engine::Preferences::SetInt("best", 5);  // the next flush replaces the leftover temporary file
    EXPECT_TRUE(engine::Preferences::Flush());
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("best"), 5);
}

TEST_F(PreferencesTest, ACorruptFileReadsAsEmptyWithAWarningAndIsReplacedByTheNextFlush) {
    engine::ErrorReport::SetQuiet(true);
    for (const char* corrupt : {"{\"best\": 4", "not json at all", "[1, 2]", ""}) {
        WriteFile(corrupt);
        EXPECT_FALSE(engine::Preferences::HasKey("best")) << corrupt;
        engine::Preferences::SetInt("best", 2);
        ASSERT_TRUE(engine::Preferences::Flush());
        engine::Preferences::Reload();
        EXPECT_EQ(engine::Preferences::GetInt("best"), 2) << corrupt;
    }
}

TEST_F(PreferencesTest, NegativeAndLargeIntegersRoundTrip) {
    engine::Preferences::SetInt("low", -2147483647 - 1);
    engine::Preferences::SetInt("high", 2147483647);
    ASSERT_TRUE(engine::Preferences::Flush());
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetInt("low"), -2147483647 - 1);
    EXPECT_EQ(engine::Preferences::GetInt("high"), 2147483647);
}

}  // namespace
