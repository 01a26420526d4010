/*
 * Follows the best score through Load, SetBestScore and Save, with Preferences::Reload standing
 * for a restart, so that the next Load sees what was stored and not what was last in memory. The
 * score is static, so it is set back to 0 before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/platform/Preferences.h"
#include "game/foundation/UserDataMaanger.h"
#include "support/EngineFixture.h"

namespace {

using Korvo_Project::UserDataMaanger;

class UserDataMaangerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UserDataMaanger::SetBestScore(0);
    }
};

TEST_F(UserDataMaangerTest, AFirstRunStoresZeroAtOnce) {
    UserDataMaanger::Load();
    EXPECT_EQ(UserDataMaanger::BestScore(), 0);
    // A key still found after the reload was stored by Load itself, with no Save from the test.
    engine::Preferences::Reload();
    EXPECT_TRUE(engine::Preferences::HasKey(UserDataMaanger::BEST_SCORE_KEY));
}

TEST_F(UserDataMaangerTest, OnlySaveOutlivesARestart) {
    UserDataMaanger::Load();
    UserDataMaanger::SetBestScore(5);
    UserDataMaanger::Save();
    UserDataMaanger::SetBestScore(9);  // memory only
    engine::Preferences::Reload();
    UserDataMaanger::Load();
    EXPECT_EQ(UserDataMaanger::BestScore(), 5);
}

TEST_F(UserDataMaangerTest, AStoredScoreBelowZeroIsKeptAsideAndTheGameStartsFromNothing) {
    engine::ErrorReport::SetQuiet(true);
    // Valid JSON with a value out of range: the score becomes 0 and the old text is kept aside
    // whole.
    preferences->text = R"({"best_score_key": -3})";
    engine::Preferences::Reload();
    UserDataMaanger::Load();
    EXPECT_EQ(UserDataMaanger::BestScore(), 0);
    ASSERT_EQ(preferences->keptAside.size(), 1u);
    EXPECT_EQ(preferences->keptAside[0], R"({"best_score_key": -3})");
    EXPECT_EQ(UserDataMaanger::SaveProblem(), "An old save could not be read and was kept aside.");
    engine::Preferences::Reload();
    // The default is -1, so reading 0 proves that the key exists and holds zero.
    EXPECT_EQ(engine::Preferences::GetInt(UserDataMaanger::BEST_SCORE_KEY, -1), 0);
    EXPECT_EQ(UserDataMaanger::SaveProblem(), "");
}

}  // namespace
