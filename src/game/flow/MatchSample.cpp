/*
 * Gathers one trace event about a running match from the ranked fighters and from a walk through
 * the arena's objects. Small test functions decide which objects count, and the camera decides
 * which of those are in view.
 */
#include "game/flow/MatchSample.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/arena/MainCamera.h"
#include "game/arena/Meat.h"
#include "game/arena/RandomBox.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/Weapon.h"
#include "game/foundation/Trace.h"

namespace Korvo_Project {
namespace {

std::string WeaponOf(const StickMan& fighter) {
    const Weapon* weapon = fighter.CurEquipWeapon();
    return weapon ? weapon->GetGameObject().TemplatePath() : std::string();
}

template <class T>
int CountShown(const engine::GameObject& arena, const MainCamera& camera, bool (*counts)(const T&)) {
    // A fresh search on each call, so one sample walks the arena three times. An item counts by
    // its position alone, whatever its size.
    std::vector<T*> found;
    arena.GetComponentsInChildren(found);
    int shown = 0;
    for (const T* item : found) {
        if (counts(*item) && camera.Shows(item->GetTransform().Position())) ++shown;
    }
    return shown;
}

bool AnyMeat(const Meat&) {
    return true;
}
bool ClosedBox(const RandomBox& box) {
    return !box.IsOpen();
}
bool OtherLivingFighter(const StickMan& fighter) {
    return !fighter.IsPlayer() && !fighter.IsDaed();
}

}  // namespace

void TraceMatchSample(const StickMan& player, const std::vector<StickMan*>& ranked, const MainCamera& camera,
                      const engine::GameObject& arena) {
    // Checked first, so that with the sample off neither the list nor the walks cost anything.
    if (!Trace::Enabled("sample")) return;
    std::vector<std::string> botWeapons;
    for (const StickMan* fighter : ranked) {
        // Follows the ranking, leader first, and an unarmed bot still takes a place in the list.
        if (OtherLivingFighter(*fighter)) botWeapons.push_back(WeaponOf(*fighter));
    }
    // With an empty ranking the player's own level stands in for the leader's, since front() needs
    // an element.
    Trace::Event("sample")
        .AddFloorPoint(player.GetTransform().Position())
        .Add("level", player.Level())
        .Add("lives", player.LifeCount())
        .Add("rank", player.Rank())
        .Add("weapon", WeaponOf(player))
        .Add("leader_level", ranked.empty() ? player.Level() : ranked.front()->Level())
        .AddNames("bot_weapons", botWeapons)
        .Add("meat_seen", CountShown<Meat>(arena, camera, AnyMeat))
        .Add("boxes_seen", CountShown<RandomBox>(arena, camera, ClosedBox))
        .Add("fighters_seen", CountShown<StickMan>(arena, camera, OtherLivingFighter));
}

}  // namespace Korvo_Project
