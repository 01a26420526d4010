#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/fighters/AI.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "support/GameFixture.h"

namespace {

const engine::CapsuleCollider* Mouth(const Korvo_Project::StickMan* fighter) {
    return fighter ? dynamic_cast<const engine::CapsuleCollider*>(fighter->EatCollider()) : nullptr;
}

class FighterTemplatesTest : public testing_support::GameFixture {};

// Bots do not look for meat; a wider mouth lets them eat their share as they
// wander. Both kinds embed the one stick-man, the bots' with its mouth widened.
TEST_F(FighterTemplatesTest, TheBotsStickManHasAWiderMouthThanThePlayersOnly) {
    auto* ai =
        engine::AssetStore::Instantiate(engine::AssetStore::Load<Korvo_Project::AI>("Character/AI"), nullptr);
    auto* player = engine::AssetStore::Instantiate(
        engine::AssetStore::Load<Korvo_Project::Player>("Character/Player"), nullptr);
    ASSERT_TRUE(ai && player);
    const engine::CapsuleCollider* botMouth = Mouth(ai->StickMan());
    const engine::CapsuleCollider* playerMouth = Mouth(player->StickMan());
    ASSERT_TRUE(botMouth && playerMouth);
    EXPECT_GT(botMouth->Radius(), playerMouth->Radius());
    EXPECT_FLOAT_EQ(botMouth->Height(), playerMouth->Height());
    EXPECT_EQ(botMouth->Center(), playerMouth->Center());
    EXPECT_EQ(botMouth->GetGameObject().Layer(), playerMouth->GetGameObject().Layer());

    // The bots' override stays in the bots' copy.
    const engine::CapsuleCollider* sharedMouth =
        Mouth(engine::AssetStore::Load<Korvo_Project::StickMan>("Character/StickMan"));
    ASSERT_NE(sharedMouth, nullptr);
    EXPECT_FLOAT_EQ(sharedMouth->Radius(), playerMouth->Radius());
}

}  // namespace
