/*
 * Checks the weapon assets themselves, without a fight. One test loads each listed weapon and
 * looks for the parts the game relies on: layer, trigger box, model with a mesh, attack bonus and
 * drop weight. The other takes the player's default weapon through its switches in sequence, from
 * shadows and hit box to lobby mode, equipping and unequipping, so each check there depends on the
 * state the calls before it left behind.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/Weapon.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::Weapon;

class WeaponTemplateTest : public testing_support::GameFixture {};

TEST_F(WeaponTemplateTest, EveryWeaponHasALookATriggerHitBoxABonusAndADropWeight) {
    for (const char* path : {"Weapon/Sword01", "Weapon/Axe01", "Weapon/Hammer01", "Weapon/Spear01",
                             "Weapon/Club01", "Weapon/Tank01"}) {
        const Weapon* weapon = engine::AssetStore::Load<Weapon>(path);
        // The pointer checks are assertions because the following lines dereference the results;
        // the value checks only record a failure, so one run shows all wrong values of a weapon.
        ASSERT_NE(weapon, nullptr) << path;
        const engine::GameObject& root = weapon->GetGameObject();
        EXPECT_EQ(root.Layer(), engine::Layers::NameToLayer("Weapon")) << path;
        const engine::BoxCollider* box = root.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << path;
        EXPECT_TRUE(box->IsTrigger()) << path;
        EXPECT_TRUE(box->Enabled()) << path << ": a weapon put on the floor can be taken at once";
        const engine::Transform* model = root.GetTransform().Find("Model");
        ASSERT_NE(model, nullptr) << path;
        const engine::MeshRenderer* look = model->GetGameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(look, nullptr) << path;
        EXPECT_NE(look->GetMesh(), nullptr) << path;
        EXPECT_GT(weapon->AttackSpeed(), 0.f) << path;
        // Zero is a valid drop weight; only a negative one fails.
        EXPECT_GE(weapon->Weight(), 0) << path;
    }
}

TEST_F(WeaponTemplateTest, TheRendererSwitchOnlyTurnsShadowsAndLobbyModeSilencesTheHitBox) {
    const auto* data = engine::AssetStore::Load<Korvo_Project::BellanceData>("System/BellanceData");
    ASSERT_NE(data, nullptr);
    Weapon* weapon = data->GetPlayerDefaultWeaponObject();
    auto* look = weapon->GetTransform().Find("Model")->GetGameObject().GetComponent<engine::MeshRenderer>();
    auto* box = weapon->GetGameObject().GetComponent<engine::BoxCollider>();
    weapon->EnableRenderer(false);
    EXPECT_FALSE(look->ShadowCasting());
    EXPECT_TRUE(look->Enabled());
    weapon->EnableRenderer(true);
    EXPECT_TRUE(look->ShadowCasting());

    weapon->EnableCollider(false);
    EXPECT_FALSE(box->Enabled());
    // The box is switched on again first, so that the disabled state seen next can only come from
    // the lobby call.
    weapon->EnableCollider(true);
    weapon->SetLooby();
    EXPECT_FALSE(box->Enabled());

    engine::Transform& mount = engine::GameObject::Create("mount")->GetTransform();
    weapon->OnEquip(mount, engine::GameObject::Create("holder")->AddComponent<Korvo_Project::StickMan>(), {});
    EXPECT_TRUE(weapon->IsEquiped());
    EXPECT_FALSE(look->ShadowCasting());
    EXPECT_FALSE(box->Enabled()) << "equipping leaves the hit box as it was";
    // The reference is taken before unequipping, since the plain pointer must not be used
    // afterwards.
    const engine::Ref<Weapon> held = weapon;
    weapon->UnEquip();
    EXPECT_FALSE(held) << "unequipping destroys the weapon";
}

}  // namespace
