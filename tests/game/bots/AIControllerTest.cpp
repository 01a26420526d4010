/*
 * Checks how bots get their names from a JSON file: shuffled names, repeated rounds when there are
 * too few, and numbered names when the file is missing or broken. A test first chooses the
 * content, then `SpawnNames` loads the tuning data from it, starts the controller and reads the
 * names back from its pool.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/arena/BellanceData.h"
#include "game/bots/AIController.h"
#include "game/fighters/AI.h"
#include "game/fighters/CollisionManager.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/ObjectUtility.h"
#include "support/GameFixture.h"

namespace {

using namespace Korvo_Project;

// An empty component for the controller to be started on and released from.
class Owner : public engine::Component {};

// The real bot template and tuning data, with the name file swapped for the
// test's own in a copy of the content.
class AIControllerTest : public testing_support::GameFixture {
protected:
    // Null text means no name file at all. The content is copied to the temp folder first, so the
    // source files stay untouched.
    void UseNameFile(const char* text) {
        const std::filesystem::path root = TempDir() / "content";
        // One test calls this twice, so the copy from the earlier round has to go first.
        std::filesystem::remove_all(root);
        std::filesystem::copy(KORVO_SOURCE_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
        const std::filesystem::path file = root / "TextData" / "NameData.json";
        if (text) {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the content is loaded.
            std::ofstream(file) << text;
        } else {
            std::filesystem::remove(file);
        }
        UseContent(root);
    }
    std::vector<std::string> SpawnNames(int bots) {
        // Loaded after any content switch, so that the bot count is set on the data of the content
        // in use.
        BellanceData& data = *ObjectUtility::Load<BellanceData>("System/BellanceData");
        data.AISpawnSize = bots;
        owner = &engine::GameObject::Create("GameFlowManager")->AddComponent<Owner>();
        controller.Init(data, *owner, [] { return engine::Vector3(0.f); }, nullptr, nullptr);
        std::vector<std::string> names;
        for (const AI* ai : controller.AIPool()) names.push_back(ai->StickMan()->GetGameObject().Name());
        return names;
    }
    void TearDown() override {
        if (owner) controller.Release(*owner);
        // The collision manager is shared by the whole process, so colliders left in it would
        // carry over into the next test.
        CollisionManager::Instance().ClearAllStickManCollider();
        GameFixture::TearDown();
    }

    Owner* owner = nullptr;
    AIController controller;
};

TEST_F(AIControllerTest, AMissingOrBrokenNameFileNumbersTheBots) {
    // The second text is cut off before its closing brackets, so it cannot be parsed.
    for (const char* text : {static_cast<const char*>(nullptr), "[{\"id\": 1, \"name\": \"Bolt\""}) {
        SCOPED_TRACE(text ? text : "no file");
        engine::ErrorReport::SetQuiet(true);
        // Starts the count afresh, so that each round must report exactly one error of its own.
        engine::ErrorReport::ResetCount();
        UseNameFile(text);
        EXPECT_EQ(SpawnNames(3), (std::vector<std::string>{"Bot 1", "Bot 2", "Bot 3"}));
        EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
        EXPECT_NE(engine::ErrorReport::LastError().find("TextData/NameData"), std::string::npos);
        controller.Release(*owner);
        engine::Destroy(&owner->GetGameObject());
        // Tells TearDown that this controller has already been released.
        owner = nullptr;
        Step();
    }
}

TEST_F(AIControllerTest, FewerNamesThanBotsAreDealtAgainFromAFreshShuffle) {
    UseNameFile(R"([{"id":1,"name":"Bolt"},{"id":2,"name":"Fizz"},{"id":3,"name":"Jinx"}])");
    const std::vector<std::string> names = SpawnNames(8);
    ASSERT_EQ(names.size(), 8u);
    // Each round of three deals every name once.
    const std::set<std::string> all{"Bolt", "Fizz", "Jinx"};
    // Eight bots and three names make rounds of 3, 3 and 2. The last round is incomplete, so its
    // names are merely checked to be known ones.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 3), all);
    EXPECT_EQ(std::set<std::string>(names.begin() + 3, names.begin() + 6), all);
    for (const std::string& name : names) EXPECT_TRUE(all.count(name)) << name;
}

TEST_F(AIControllerTest, EnoughNamesGiveEveryBotItsOwn) {
    // Runs on the fixture's default content, as no name file is swapped in.
    const std::vector<std::string> names = SpawnNames(15);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 15u);
}

}  // namespace
