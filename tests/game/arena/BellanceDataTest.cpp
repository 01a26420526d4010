#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Errors.h"
#include "engine/render/Mesh.h"
#include "game/arena/BellanceData.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::BellanceData;

class BellanceDataTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContent(Fixture("balance"));
    }

    // The error a broken record gives, or "" when it loads.
    std::string LoadError(const std::string& path) {
        engine::ErrorReport::SetQuiet(true);
        engine::ErrorReport::ResetCount();
        const BellanceData* data = engine::AssetStore::Load<BellanceData>(path);
        engine::ErrorReport::SetQuiet(false);
        return data ? "" : engine::ErrorReport::LastError();
    }
};

TEST_F(BellanceDataTest, TheGameContentLoadsWithEveryCatalogueFilled) {
    UseContent(KORVO_SOURCE_CONTENT_DIR);
    const BellanceData* data = engine::AssetStore::Load<BellanceData>("System/BellanceData");
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->PlayTimeSec, 0.f);
    EXPECT_GE(data->DefaultBodys.size(), 4u);
    EXPECT_GE(data->DefaultHairs.size(), 5u);
    EXPECT_NE(std::find(data->DefaultHairs.begin(), data->DefaultHairs.end(), nullptr),
              data->DefaultHairs.end())
        << "one hair is none";
    EXPECT_NE(data->PlayerDefaultWeapon, nullptr);
    EXPECT_FALSE(data->AIDefaultWeapons.empty());
    EXPECT_FALSE(data->RandomBoxWeapons.empty());
}

TEST_F(BellanceDataTest, BrokenRecordsAreRefusedNamingTheField) {
    struct Case {
        const char* file;
        const char* field;
    };
    const Case cases[] = {
        {"System/ZeroPlayTime", "field 'PlayTimeSec'"},
        {"System/NegativePlayTime", "field 'PlayTimeSec'"},
        {"System/NoHairs", "field 'DefaultHairs'"},
        {"System/NoBodies", "field 'DefaultBodys'"},
        {"System/NullBody", "field 'DefaultBodys[1]'"},
        {"System/NoAIWeapons", "field 'AIDefaultWeapons'"},
        {"System/NullAIWeapon", "field 'AIDefaultWeapons[1]'"},
        {"System/NoPlayerWeapon", "field 'PlayerDefaultWeapon'"},
        {"System/RepeatedZoom", "field 'CameraSizeUpDatas[2].Level'"},
        {"System/BadZoomStep", "field 'CameraSizeUpDatas[0]'"},
        {"System/NoBoxWeapons", "field 'RandomBoxWeapons'"},
        {"System/OnlyNegativeBoxWeapons", "field 'RandomBoxWeapons'"},
        {"System/OverflowingWeights", "field 'RandomBoxWeapons'"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.file);
        EXPECT_NE(error.find(std::string(c.file) + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.file << ": " << error;
    }
}

TEST_F(BellanceDataTest, RecordsWithinTheRulesLoad) {
    // No box drops need no box catalogue; a template listed twice counts once
    // toward the weight total.
    for (const char* file : {"System/Good", "System/NoBoxDrops", "System/RepeatedHuge"}) {
        EXPECT_EQ(LoadError(file), "") << file;
    }
}

TEST_F(BellanceDataTest, LooksAreDrawnAfreshFromTheWholeCatalogue) {
    BellanceData data;
    const engine::Mesh* dot = engine::AssetStore::Load<engine::Mesh>("Mesh/Dot");
    const engine::Mesh* stick = engine::AssetStore::Load<engine::Mesh>("Mesh/Stick");
    data.DefaultHairs = {dot};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(data.GetRandomHair(), dot);

    data.DefaultBodys = {dot, stick};
    std::set<const engine::Mesh*> seen;
    for (int i = 0; i < 50; ++i) seen.insert(data.GetRandomBody());
    EXPECT_EQ(seen, (std::set<const engine::Mesh*>{dot, stick}));
}

}  // namespace
