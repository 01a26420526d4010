#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "game/foundation/UserDataMaanger.h"
#include "support/EngineFixture.h"

namespace {

using Korvo_Project::UserDataMaanger;

class UserDataMaangerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Preferences::SetDirectory(TempDir());
        UserDataMaanger::SetBestScore(0);
    }
};

TEST_F(UserDataMaangerTest, AFirstRunStoresZeroAtOnce) {
    UserDataMaanger::Load();
    EXPECT_EQ(UserDataMaanger::BestScore(), 0);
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

TEST_F(UserDataMaangerTest, WhateverTheStoreHoldsBecomesTheBestScore) {
    engine::Preferences::SetInt(UserDataMaanger::BEST_SCORE_KEY, -3);
    engine::Preferences::Flush();
    UserDataMaanger::Load();
    EXPECT_EQ(UserDataMaanger::BestScore(), -3);
}

}  // namespace
