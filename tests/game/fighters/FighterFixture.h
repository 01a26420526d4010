/*
 * Base for the fighter tests: it loads the tuning data, builds fighters and weapons, logs their
 * callbacks and measures how they turn. Spawn gives a fighter that is initialised and armed but
 * not in the collision registry; a test that needs lookups calls Register as well. The registry
 * outlives a single test, so it is emptied on both sides of each one.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/CollisionManager.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/Weapon.h"
#include "support/GameFixture.h"

namespace fighters_test {

// Fighters built from the game's own stick-man template under a bare owner
// object, with the game's tuning data (copied, so a test may change it).
class FighterFixture : public testing_support::GameFixture {
protected:
    using StickMan = Korvo_Project::StickMan;
    using Weapon = Korvo_Project::Weapon;

    void SetUp() override {
        GameFixture::SetUp();
        const auto* loaded = engine::AssetStore::Load<Korvo_Project::BellanceData>("System/BellanceData");
        ASSERT_NE(loaded, nullptr);
        // A change to this copy reaches the fighters initialised or respawned after it, so set
        // values such as the life count before Spawn.
        data = *loaded;
        Korvo_Project::CollisionManager::Instance().ClearAllStickManCollider();
    }
    void TearDown() override {
        // Entries go before the base fixture tears down, so none is left for the next test.
        Korvo_Project::CollisionManager::Instance().ClearAllStickManCollider();
        GameFixture::TearDown();
    }

    struct Calls {
        std::vector<std::string> log;
        // The callback keeps a pointer to this log, so the Calls object must stay in place for as
        // long as the fighter may call back.
        StickMan::Callback Note(std::string what) {
            return [this, what] { log.push_back(what); };
        }
        int Count(const std::string& what) const {
            return static_cast<int>(std::count(log.begin(), log.end(), what));
        }
    };

    // A fighter standing at `position` facing +z, holding a clone of `weapon`.
    StickMan& Spawn(const std::string& name, engine::Vector3 position, const char* weapon = "Weapon/Sword01",
                    bool isPlayer = false, Calls* calls = nullptr, bool withKillCredit = false) {
        engine::GameObject* owner = engine::GameObject::Create(name);
        owner->GetTransform().SetPosition(position);
        const auto* rig = engine::AssetStore::Load<StickMan>("Character/StickMan");
        StickMan& stickMan = *engine::AssetStore::Instantiate(rig, &owner->GetTransform());
        // The kill callback needs both the flag and a log; with the flag alone it stays null.
        StickMan::Callback onKilled = withKillCredit && calls ? calls->Note(name + " killed") : nullptr;
        stickMan.Init(owner->GetTransform(), data, calls ? calls->Note(name + " hit") : nullptr,
                      calls ? calls->Note(name + " dead") : nullptr,
                      calls ? calls->Note(name + " level") : nullptr, onKilled, isPlayer);
        // The weapon is equipped after Init, so the attack parameter then holds the fighter's own
        // speed plus the weapon's bonus.
        stickMan.EquipWeapon(NewWeapon(weapon));
        return stickMan;
    }

    static Weapon& NewWeapon(const char* path) {
        Weapon* weapon = engine::AssetStore::Instantiate(engine::AssetStore::Load<Weapon>(path), nullptr);
        weapon->Init();
        return *weapon;
    }

    static void Register(StickMan& stickMan) {
        Korvo_Project::CollisionManager::Instance().RegistAllStickManCollider(stickMan);
    }

    static engine::Transform& Owner(StickMan& stickMan) { return *stickMan.GetTransform().Parent(); }
    static float Param(StickMan& stickMan, int id) {
        return stickMan.GetGameObject().GetComponent<engine::Animator>()->GetFloat(id);
    }

    // The stretches of frames in which a fighter's heading changed (turns)
    // and those between them (pauses), over `frames` frames of 1/60 s.
    struct TurnStretches {
        std::vector<int> turns, pauses;
    };
    // A run is stored when the state flips, so the unfinished last one is dropped: turn, turn,
    // still, still, still, turn gives turns {2} and pauses {3}. If turningAtStart is true but the
    // first frame is still, turns begins with a 0.
    TurnStretches WatchTurns(StickMan& stickMan, int frames, bool turningAtStart = true) {
        TurnStretches stretches;
        engine::Quaternion last = stickMan.GetTransform().Rotation();
        int run = 0;
        bool turning = turningAtStart;
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            const engine::Quaternion now = stickMan.GetTransform().Rotation();
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // threshold ignores changes below about a thousandth of a radian per frame.
            const bool changed = std::abs(glm::dot(now, last)) < 1.f - 1e-7f;
            last = now;
            if (changed == turning) {
                ++run;
                continue;
            }
            (turning ? stretches.turns : stretches.pauses).push_back(run);
            turning = changed;
            // The frame that flipped the state already belongs to the new run.
            run = 1;
        }
        return stretches;
    }

    Korvo_Project::BellanceData data;
};

}  // namespace fighters_test
