/*
 * Plays each kind of effect through the controller and checks its life from hand-out to return.
 * The test reads scale and alpha at the start, shortly before the duration ends and just after it,
 * then spawns until the same clone comes out again and expects the starting look. The controller
 * places its effects under the owner object, which is where the helper finds them. Each kind
 * begins with freshly made pools.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/arena/EffectController.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::EEffectType;

struct Owner : engine::Component {};

// The shipped effect templates, driven through the controller as a match does.
class EffectContentTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        owner = &engine::GameObject::Create("owner")->AddComponent<Owner>();
        controller.Init(*owner);
    }
    void TearDown() override {
        // The effects are released before the base fixture tears down what they live in.
        controller.Release();
        GameFixture::TearDown();
    }
    // The effect handed out last: the pools keep their items in order, so it
    // is the active child nearest the point it was placed at.
    engine::GameObject* ActiveEffect() const {
        // Returns the first active child in child order, or null when none is out, so it
        // identifies a new effect as long as no other is active.
        for (const engine::Transform* child : owner->GetTransform().Children()) {
            if (child->GetGameObject().ActiveSelf()) return &child->GetGameObject();
        }
        return nullptr;
    }
    static std::vector<engine::MeshRenderer*> Pieces(const engine::GameObject& effect) {
        std::vector<engine::MeshRenderer*> pieces;
        effect.GetComponentsInChildren(pieces);
        return pieces;
    }
    Owner* owner = nullptr;
    Korvo_Project::EffectController controller;
};

TEST_F(EffectContentTest, EveryKindGrowsAndFadesOutBeforeItGoesBackAndReplaysOnTheNextHandOut) {
    for (const EEffectType type : {EEffectType::Hit, EEffectType::Death, EEffectType::CamSizeUp}) {
        SCOPED_TRACE(Korvo_Project::EffectTypeName(type));
        controller.SpawnEffect(type, {0, 0, 0}, 2.f);
        engine::GameObject* effect = ActiveEffect();
        ASSERT_NE(effect, nullptr);
        const float duration = effect->GetComponent<Korvo_Project::Effect>()->Duration();
        const auto pieces = Pieces(*effect);
        ASSERT_FALSE(pieces.empty());

        // Scales are noted before a frame has run, so they are the values at age zero.
        std::vector<float> startScales;
        for (const engine::MeshRenderer* piece : pieces) {
            EXPECT_NE(piece->GetMesh(), nullptr);
            EXPECT_GT(piece->GetColor().a, 0.5f);
            startScales.push_back(piece->GetTransform().LocalScale().x);
        }
        // Stopping two frames short catches the effect while it is still out. The three frames run
        // further down then end one frame past its duration.
        RunFor(duration - 2 * engine::Time::kHeadlessDeltaTime);
        ASSERT_TRUE(effect->ActiveSelf());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_GT(pieces[i]->GetTransform().LocalScale().x, startScales[i]);
            EXPECT_LT(pieces[i]->GetColor().a, 0.05f) << "still visible when it vanishes";
        }
        RunFor(3 * engine::Time::kHeadlessDeltaTime);
        EXPECT_FALSE(effect->ActiveSelf());

        // Pools hand out in turn; drain the kind's pool so this very clone comes back.
        int sameClone = 0;
        // No frame runs in this loop, so the effects handed out stay out and the pool has to reach
        // this clone. The limit of 60 ends the loop if it does not come back.
        for (int i = 0; i < 60 && sameClone == 0; ++i) {
            controller.SpawnEffect(type, {0, 0, 0}, 2.f);
            if (effect->ActiveSelf()) ++sameClone;
        }
        ASSERT_EQ(sameClone, 1);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FLOAT_EQ(pieces[i]->GetTransform().LocalScale().x, startScales[i]);
            EXPECT_GT(pieces[i]->GetColor().a, 0.5f);
        }
        // New pools clear away everything the loop left active, which ActiveEffect needs for the
        // next kind.
        controller.Release();
        controller.Init(*owner);
    }
}

}  // namespace
