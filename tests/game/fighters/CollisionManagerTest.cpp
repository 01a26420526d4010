/*
 * Checks the registry that leads from a collider back to the fighter it belongs to. Body and mouth
 * colliders are looked up separately, and a lookup that finds no living fighter gives null. The
 * registry is a single shared instance, so entries stay until they are cleared.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"

namespace {

using Korvo_Project::CollisionManager;

class CollisionManagerTest : public fighters_test::FighterFixture {};

TEST_F(CollisionManagerTest, BodyAndMouthLeadBackToTheirFighterUntilCleared) {
    CollisionManager& registry = CollisionManager::Instance();
    EXPECT_EQ(&registry, &CollisionManager::Instance());
    StickMan& a = Spawn("a", {0, 0, 0});
    StickMan& b = Spawn("b", {3, 0, 0});
    registry.RegistAllStickManCollider(a);
    // Registering the same fighter twice is allowed and leaves its lookups unchanged.
    registry.RegistAllStickManCollider(a);
    registry.RegistAllStickManCollider(b);

    EXPECT_EQ(registry.GetStickManFromCollider(a.Collider()), &a);
    EXPECT_EQ(registry.GetStickManFromEatCollider(a.EatCollider()), &a);
    EXPECT_EQ(registry.GetStickManFromCollider(b.Collider()), &b);
    // The two lookups don't mix: a body is unknown as a mouth, and a mouth as a body.
    EXPECT_EQ(registry.GetStickManFromEatCollider(a.Collider()), nullptr);
    EXPECT_EQ(registry.GetStickManFromCollider(a.EatCollider()), nullptr);
    EXPECT_EQ(registry.GetStickManFromCollider(nullptr), nullptr);

    registry.ClearAllStickManCollider();
    for (StickMan* f : {&a, &b}) {
        EXPECT_EQ(registry.GetStickManFromCollider(f->Collider()), nullptr);
        EXPECT_EQ(registry.GetStickManFromEatCollider(f->EatCollider()), nullptr);
    }
}

TEST_F(CollisionManagerTest, AGoneFightersEntryReadsAsNone) {
    CollisionManager& registry = CollisionManager::Instance();
    StickMan& a = Spawn("a", {0, 0, 0});
    // Taken while the fighter exists, since it can't be asked for its collider afterwards. No
    // frame runs between Destroy and the lookup, so the entry has to read as none at once.
    const engine::Collider* body = a.Collider();
    registry.RegistAllStickManCollider(a);
    engine::Destroy(&Owner(a).GetGameObject());
    EXPECT_EQ(registry.GetStickManFromCollider(body), nullptr);
}

}  // namespace
