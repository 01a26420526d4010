/*
 * Takes one snapshot of the match for the autopilot to decide on. Look copies the player's own
 * state and the arena bounds, then gathers meat, loose weapons and fighters from the object trees,
 * keeping those the camera shows. The caller's Sight is overwritten in place, so nothing from an
 * earlier look remains in it.
 */
#include "game/demo/CameraSight.h"

#include "engine/core/GameObject.h"
#include "game/arena/Field.h"
#include "game/arena/MainCamera.h"
#include "game/arena/Meat.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/Weapon.h"

namespace Korvo_Project {
namespace {

engine::Vector2 Floor(const engine::Vector3& v) {
    return {v.x, v.z};
}

// An unarmed fighter counts as bonus 0, so a weapon has to beat 0 to be worth taking.
float BonusOf(const StickMan& fighter) {
    const Weapon* weapon = fighter.CurEquipWeapon();
    return weapon ? weapon->AttackSpeed() : 0.f;
}

}  // namespace

void CameraSight::Look(const StickMan& player, int fullLives, const Field& field, const MainCamera& camera,
                       const engine::GameObject& arena, const engine::GameObject* drops, Sight& sight) {
    sight.position = Floor(player.GetTransform().Position());
    sight.level = player.Level();
    sight.lives = player.LifeCount();
    sight.fullLives = fullLives;
    sight.weaponBonus = BonusOf(player);
    sight.arenaLow = field.MinCorner();
    sight.arenaHigh = field.MaxCorner();
    sight.pickups.clear();
    sight.fighters.clear();

    _meats.clear();
    arena.GetComponentsInChildren(_meats);
    for (const Meat* meat : _meats) {
        const engine::Vector3 at = meat->GetTransform().Position();
        if (!meat->IsAbsorbing() && camera.Shows(at)) sight.pickups.push_back({Floor(at), false, 0.f});
    }
    // Cleared even when drops is null; otherwise the loop below would walk the pointers of the
    // last look.
    _weapons.clear();
    if (drops) drops->GetComponentsInChildren(_weapons);
    for (const Weapon* weapon : _weapons) {
        const engine::Vector3 at = weapon->GetTransform().Position();
        if (!weapon->IsEquiped() && camera.Shows(at))
            sight.pickups.push_back({Floor(at), true, weapon->AttackSpeed()});
    }
    _fighters.clear();
    arena.GetComponentsInChildren(_fighters);
    for (const StickMan* fighter : _fighters) {
        const engine::Vector3 at = fighter->GetTransform().Position();
        // The player is skipped because its own state is already in the sight and it must not
        // count as a threat to itself.
        if (fighter->IsPlayer() || fighter->IsDaed() || !camera.Shows(at)) continue;
        sight.fighters.push_back({Floor(at), fighter->Level(), BonusOf(*fighter)});
    }
}

}  // namespace Korvo_Project
