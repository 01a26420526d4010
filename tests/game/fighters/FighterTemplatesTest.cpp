#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/fighters/AI.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "support/GameFixture.h"

namespace {

using Json = nlohmann::json;

Json ReadContent(const std::string& path) {
    std::ifstream file(std::string(KORVO_SOURCE_CONTENT_DIR) + "/" + path);
    return Json::parse(file);
}

// The template object named `name`, searched depth first.
Json* FindObject(Json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (!node.contains("children")) return nullptr;
    for (Json& child : node["children"]) {
        if (Json* found = FindObject(child, name)) return found;
    }
    return nullptr;
}

float MouthRadius(const Korvo_Project::StickMan& fighter) {
    return static_cast<const engine::CapsuleCollider*>(fighter.EatCollider())->Radius();
}

class FighterTemplatesTest : public testing_support::GameFixture {};

// Bots do not look for meat; a wider mouth lets them eat their share as they
// wander. Otherwise their fighter is the player's, and must stay so: a change
// to one of the two templates belongs in the other as well.
TEST_F(FighterTemplatesTest, TheBotsFighterIsThePlayersWithAWiderMouthOnly) {
    Json bot = ReadContent("Character/BotStickMan.json");
    Json shared = ReadContent("Character/StickMan.json");
    Json* botMouth = FindObject(bot, "Mouth");
    Json* sharedMouth = FindObject(shared, "Mouth");
    ASSERT_TRUE(botMouth && sharedMouth);
    Json& botRadius = (*botMouth)["components"][0]["radius"];
    EXPECT_GT(botRadius.get<float>(), (*sharedMouth)["components"][0]["radius"].get<float>());
    botRadius = (*sharedMouth)["components"][0]["radius"];
    EXPECT_EQ(bot, shared) << "the two fighter templates differ in more than the mouth";

    const auto* ai = engine::AssetStore::Load<Korvo_Project::AI>("Character/AI");
    const auto* player = engine::AssetStore::Load<Korvo_Project::Player>("Character/Player");
    ASSERT_TRUE(ai && player);
    EXPECT_GT(MouthRadius(*ai->StickMan()), MouthRadius(*player->StickMan()));
}

}  // namespace
