/*
 * Checks that a balance record either loads or is refused with an error naming its file and field.
 * LoadError turns one load into a string, empty on success, which the tests compare with what they
 * expect. SetUp points the content root at the balance fixture; one test switches to the game's
 * own content and another to a temporary copy it rewrites for each value. The last test loads no
 * record and fills a BellanceData by hand to check its random draws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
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
        // Quiet mode covers just the load, because a refusal is an expected outcome here. It is
        // switched off again before returning so that later errors are reported as usual.
        engine::ErrorReport::SetQuiet(true);
        engine::ErrorReport::ResetCount();
        const BellanceData* data = engine::AssetStore::Load<BellanceData>(path);
        engine::ErrorReport::SetQuiet(false);
        // LastError is read when the load gave null. After a good load it is ignored, so a message
        // left by an earlier case cannot leak into this one.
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
    // Null is a legal hair, unlike a null body, which the next test expects to be refused.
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
    // Indexes in the expected text count from zero, so 'CameraSizeUpDatas[2].Level' is in the
    // third entry. A rule about a whole list names the bare field, as the three RandomBoxWeapons
    // cases do.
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

TEST_F(BellanceDataTest, EveryValueHasARangeWhoseEdgesLoadAndBeyondWhichItIsRefused) {
    struct Case {
        const char* field;
        const char* edge;
        const char* beyond;
        const char* says;
    };
    // Edge and beyond are JSON text, so a row can hold a list as well as a number. "Above 0"
    // leaves zero out: 0 is refused for PlayTimeSec but loads for UpgradeMoveSpeed. 4294967311 is
    // 2^32 + 15 and would wrap to 15, a legal AISpawnSize, if it were narrowed before the check.
    // 1e30 fits a float and fails on range, while 1e39 exceeds the float maximum of about 3.4e38
    // and gets its own message.
    const Case cases[] = {
        {"PlayTimeSec", "3600", "0", "0 is out of range: above 0 to 3600"},
        {"MeatSpawnInterval", "0.05", "0", "0 is out of range: 0.05 to 3600"},
        {"MeatSpawnSize", "500", "100000", "100000 is out of range: 0 to 500"},
        {"RandomBoxSpawnInterval", "3600", "3600.5", "3600.5 is out of range: 0.05 to 3600"},
        {"RandomBoxDropWeaponSize", "100", "100000", "100000 is out of range: 0 to 100"},
        {"DefaultLifeCount", "1", "0", "0 is out of range: 1 to 1000000"},
        {"DefaultMoveSpeed", "100", "-5", "-5 is out of range: above 0 to 100"},
        {"DefaultAttackSpeed", "20", "0", "0 is out of range: above 0 to 20"},
        {"UpgradeMoveSpeed", "0", "-0.1", "-0.1 is out of range: 0 to 10"},
        {"UpgradeAttackSpeed", "5", "6", "6 is out of range: 0 to 5"},
        {"UpgradeScale", "1", "1e30", "1e+30 is out of range: 0 to 1"},
        {"PlayerCheatMoveSpeed", "0", "-1", "-1 is out of range: 0 to 100"},
        {"PlayerCheatAttackSpeed", "20", "21", "21 is out of range: 0 to 20"},
        {"AISpawnSize", "20000", "-3", "-3 is out of range: 0 to 20000"},
        {"AISpawnSize", "0", "4294967311", "4294967311 is beyond a 32-bit whole number"},
        {"UpgradeScale", "0", "1e39", "1e+39 is beyond a 32-bit float"},
        {"CameraSizeUpDatas", R"([{"Level": 1, "Size": 1000}])", R"([{"Level": 0, "Size": 12}])",
         "CameraSizeUpDatas[0].Level': 0 is out of range: a level of 1 or more"},
        {"CameraSizeUpDatas", R"([{"Level": 7, "Size": 0.5}])", R"([{"Level": 7, "Size": -12}])",
         "CameraSizeUpDatas[0].Size': -12 is out of range: above 0 to 1000"},
    };
    const std::filesystem::path fixture = Fixture("balance");
    const nlohmann::json good = nlohmann::json::parse(std::ifstream(fixture / "System" / "Good.json"));
    // The rewriting happens in a temporary copy, which leaves the fixture as it was for the other
    // tests.
    const std::filesystem::path copy = TempDir() / "balance";
    std::filesystem::copy(fixture, copy, std::filesystem::copy_options::recursive);
    UseContent(copy);
    const auto errorWith = [&](const char* field, const char* value) {
        // Each call starts from the untouched good record, so one field differs at a time.
        nlohmann::json record = good;
        record["fields"][field] = nlohmann::json::parse(value);
        // The stream is a temporary, closed and flushed at the end of this statement, before the
        // load reads the file.
        std::ofstream(copy / "System" / "Good.json") << record.dump();
        // Each case loads the same path, so the store is emptied first to make it read the
        // rewritten file.
        engine::AssetStore::Clear();
        return LoadError("System/Good");
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorWith(c.field, c.edge), "") << c.field << " = " << c.edge;
        const std::string error = errorWith(c.field, c.beyond);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.field << " = " << c.beyond << ": " << error;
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
    // If both bodies are equally likely, 50 draws miss one of them with a chance of 2 in 2^50. The
    // set must equal the catalogue, so a stray pointer would fail too.
    for (int i = 0; i < 50; ++i) seen.insert(data.GetRandomBody());
    EXPECT_EQ(seen, (std::set<const engine::Mesh*>{dot, stick}));
}

}  // namespace
