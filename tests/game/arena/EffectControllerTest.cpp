/*
 * Tests the effect controller's pools and placement against the small arena fixture. Init creates
 * the effects as inactive children of the owner, SpawnEffect activates one, and the effect
 * switches itself off after its duration. The tests watch this from outside by counting or
 * searching the owner's children. Release must come before a second Init on the same owner.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/arena/EffectController.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::EEffectType;

struct Owner : engine::Component {};

class EffectControllerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContent(Fixture("arena"));
        owner = &engine::GameObject::Create("owner")->AddComponent<Owner>();
        controller.Init(*owner);
    }
    std::size_t ActiveEffects() const {
        std::size_t active = 0;
        for (const engine::Transform* child : owner->GetTransform().Children()) {
            // The bool adds 0 or 1 to the count.
            active += child->GetGameObject().ActiveSelf();
        }
        return active;
    }
    Owner* owner = nullptr;
    Korvo_Project::EffectController controller;
};

TEST_F(EffectControllerTest, PoolsAreMadeUpFrontPerKind) {
    EXPECT_EQ(owner->GetTransform().ChildCount(), 62u);
    EXPECT_EQ(ActiveEffects(), 0u);
    // An unknown kind has no pool to draw from, and asking for it must activate nothing.
    controller.SpawnEffect(EEffectType::Unknown, {1, 2, 3}, 1.f);
    EXPECT_EQ(ActiveEffects(), 0u);
}

TEST_F(EffectControllerTest, HeightsAndScaleFollowTheKind) {
    struct Case {
        EEffectType type;
        float minY, maxY;
    };
    // The requested height of 7 lies outside each range, so the height has to come from the kind.
    // Hit may land between 0.5 and 2, which is why each case is repeated 20 times.
    for (const Case& c : {Case{EEffectType::Death, 1.f, 1.f}, Case{EEffectType::CamSizeUp, 0.f, 0.f},
                          Case{EEffectType::Hit, 0.5f, 2.f}}) {
        for (int i = 0; i < 20; ++i) {
            controller.SpawnEffect(c.type, {4, 7, -2}, 2.f);
            const engine::Transform* placed = nullptr;
            for (const engine::Transform* child : owner->GetTransform().Children()) {
                // The requested x of 4 singles out the effect just placed.
                if (child->GetGameObject().ActiveSelf() && child->Position().x == 4.f) placed = child;
            }
            ASSERT_NE(placed, nullptr);
            EXPECT_GE(placed->Position().y, c.minY);
            EXPECT_LE(placed->Position().y, c.maxY);
            EXPECT_EQ(placed->Position().z, -2.f);
            EXPECT_EQ(placed->LocalScale(), engine::Vector3(2.f));
            controller.Release();
            controller.Init(*owner);
        }
    }
}

TEST_F(EffectControllerTest, AnEffectGoesBackAfterItsDurationWhateverElseIsOut) {
    // The first effect starts at 0 s and the second at 0.3 s. At 0.55 s the second is 0.25 s old
    // and stays out; at 0.85 s it is 0.55 s old and has gone back.
    controller.SpawnEffect(EEffectType::Death, {0, 0, 0}, 1.f);
    RunFor(0.3f);
    controller.SpawnEffect(EEffectType::Death, {0, 0, 0}, 1.f);
    EXPECT_EQ(ActiveEffects(), 2u);
    RunFor(0.25f);  // the first has been out 0.55 s of its 0.5
    EXPECT_EQ(ActiveEffects(), 1u);
    RunFor(0.3f);
    EXPECT_EQ(ActiveEffects(), 0u);
}

TEST_F(EffectControllerTest, AnEmptyPoolGrowsInsteadOfRefusing) {
    for (int i = 0; i < 51; ++i) controller.SpawnEffect(EEffectType::Hit, {0, 0, 0}, 1.f);
    EXPECT_EQ(ActiveEffects(), 51u);
    // The child count rises from 62 to 72, so the pool grows by a batch of ten and not by one.
    EXPECT_EQ(owner->GetTransform().ChildCount(), 72u);
}

TEST_F(EffectControllerTest, ReleaseLeavesNoEffectInTheScene) {
    controller.SpawnEffect(EEffectType::Hit, {0, 0, 0}, 1.f);
    controller.Release();
    // Destroyed effects are counted after a frame has run. The one object left in the scene is the
    // owner.
    Step();
    EXPECT_EQ(owner->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(engine::Scene::Active().ObjectCount(), 1u);
}

}  // namespace
