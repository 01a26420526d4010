/*
 * Checks how the balance data hands out weapons: weighted random box drops, and the starting
 * weapons of the player and the bots. The fixture loads weapon templates from its own test content
 * and puts them into `data`; the tests then compare the clones they get back with those templates
 * by name, pointer or scale.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Random.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/Weapon.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::BellanceData;
using Korvo_Project::Weapon;

class WeaponDrawTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Must come before the first `Template` call, since the templates are loaded from this
        // content.
        UseContent(Fixture("balance"));
        data.PlayerDefaultWeapon = Template("A");
        data.AIDefaultWeapons = {Template("A"), Template("B")};
    }

    // Returns the stored template itself, not a clone, so tests can check that a handed-out weapon
    // is a different object.
    static const Weapon* Template(const std::string& name) {
        return engine::AssetStore::Load<Weapon>("Weapon/" + name);
    }

    // How often each template came out of `draws` box drops of `size` weapons.
    std::map<std::string, int> CountDrops(int calls, int size) {
        data.RandomBoxDropWeaponSize = size;
        std::map<std::string, int> counts;
        for (int i = 0; i < calls; ++i) {
            // Clones keep their template's name, which is how they are counted. They are destroyed
            // at once so that thousands of draws do not pile up in the scene.
            for (Weapon* weapon : data.GetRandomBoxWeaponObjects()) {
                ++counts[weapon->GetGameObject().Name()];
                engine::Destroy(&weapon->GetGameObject());
            }
            Step();
        }
        return counts;
    }

    BellanceData data;
};

TEST_F(WeaponDrawTest, BoxDropsFollowTheDropWeights) {
    struct Case {
        const char* title;
        std::vector<const char*> catalogue;
        std::map<std::string, double> shares;  // expected share of the drops
    };
    // For the duplicate case, weights 5 and 1 give 5/6, about 0.83. Counting the repeated template
    // twice would give 10/11, about 0.91, which is outside the tolerance.
    const Case cases[] = {
        {"weights 1 and 3", {"A", "B"}, {{"A", 0.25}, {"B", 0.75}}},
        {"a zero weight is never drawn beside a positive one",
         {"Zero", "A", "B"},
         {{"A", 0.25}, {"B", 0.75}}},
        {"all weights zero: always the first", {"Zero", "Zero"}, {{"Zero", 1.0}}},
        {"a template listed twice counts once",
         {"Five", "A", "Five"},
         {{"Five", 5.0 / 6.0}, {"A", 1.0 / 6.0}}},
        {"a negative weight is left out", {"Negative", "A"}, {{"A", 1.0}}},
    };
    // A fixed seed makes the draws, and so the measured shares, the same on each run.
    engine::Random::Seed(7);
    for (const Case& c : cases) {
        data.RandomBoxWeapons.clear();
        for (const char* name : c.catalogue) data.RandomBoxWeapons.push_back(Template(name));
        // 4,000 draws per case put the standard deviation of a 0.25 share near 0.007, so a
        // tolerance of 0.03 leaves ample room.
        constexpr int kCalls = 400, kSize = 10;
        const std::map<std::string, int> counts = CountDrops(kCalls, kSize);
        int total = 0;
        for (const auto& [name, count] : counts) {
            total += count;
            EXPECT_TRUE(c.shares.count(name)) << c.title << ": drew " << name;
        }
        // A box must be filled to its size even when the weights are all zero.
        EXPECT_EQ(total, kCalls * kSize) << c.title;
        for (const auto& [name, share] : c.shares) {
            // A template that never came up counts as 0 here, because `at` would throw for a
            // missing name.
            const double drawn = counts.count(name) ? counts.at(name) / double(total) : 0.0;
            EXPECT_NEAR(drawn, share, 0.03) << c.title << ": " << name;
        }
    }
}

TEST_F(WeaponDrawTest, ABoxDropsItsSizeInFreshClonesOrNothing) {
    data.RandomBoxWeapons = {Template("Zero")};
    // A size of zero or below yields an empty drop.
    for (const int size : {0, -3}) {
        data.RandomBoxDropWeaponSize = size;
        EXPECT_TRUE(data.GetRandomBoxWeaponObjects().empty()) << size;
    }
    data.RandomBoxDropWeaponSize = 3;
    const std::vector<Weapon*> first = data.GetRandomBoxWeaponObjects();
    const std::vector<Weapon*> second = data.GetRandomBoxWeaponObjects();
    // Both drops stay alive, so their addresses cannot coincide: two drops of three must give six
    // different pointers, though they share one template.
    std::set<const Weapon*> distinct(first.begin(), first.end());
    distinct.insert(second.begin(), second.end());
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_FALSE(distinct.count(Template("Zero")));
    for (const Weapon* weapon : distinct) {
        EXPECT_FALSE(weapon->GetGameObject().IsPrototype());
        EXPECT_EQ(weapon->GetTransform().Parent(), nullptr);
    }
}

TEST_F(WeaponDrawTest, StartWeaponsAreInitialisedClonesOfTheirCatalogues) {
    engine::Transform& mount = engine::GameObject::Create("mount")->GetTransform();
    mount.SetLocalScale(engine::Vector3(2.f));

    Weapon* player = data.GetPlayerDefaultWeaponObject();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player, Template("A"));
    EXPECT_EQ(player->GetGameObject().Name(), "A");
    // Init recorded the template's scale, which the mount then keeps.
    player->GetTransform().SetLocalScale(engine::Vector3(9.f));
    player->OnEquip(mount, engine::GameObject::Create("holder")->AddComponent<Korvo_Project::StickMan>(), {});
    EXPECT_EQ(player->GetTransform().LocalScale(), engine::Vector3(1.5f));
    EXPECT_NEAR(player->GetTransform().LossyScale().x, 3.f, 1e-5f);

    std::set<std::string> names;
    // Over forty picks both catalogue names must turn up, and no other.
    for (int i = 0; i < 40; ++i) names.insert(data.GetAIDefaultWeaponObject()->GetGameObject().Name());
    EXPECT_EQ(names, (std::set<std::string>{"A", "B"}));
}

}  // namespace
