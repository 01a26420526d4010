#include "game/fighters/CollisionManager.h"

#include "game/fighters/StickMan.h"

namespace Korvo_Project {
namespace {

using ColliderMap = std::unordered_map<const engine::Collider*, engine::Ref<StickMan>>;

// A key whose fighter is gone is stale: its collider's memory may have been
// reused by the collider being registered now.
void RegisterOnce(ColliderMap& map, const engine::Collider* collider, StickMan& stickMan) {
    if (!collider) return;
    auto [entry, added] = map.try_emplace(collider, &stickMan);
    if (!added && !entry->second) entry->second = &stickMan;
}

StickMan* Find(const ColliderMap& map, const engine::Collider* collider) {
    const auto entry = map.find(collider);
    return entry == map.end() ? nullptr : entry->second.Get();
}

}  // namespace

CollisionManager& CollisionManager::Instance() {
    static CollisionManager instance;
    return instance;
}

void CollisionManager::RegistAllStickManCollider(StickMan& stickMan) {
    RegisterOnce(_stickManColliders, stickMan.Collider(), stickMan);
    RegisterOnce(_stickManEatColliders, stickMan.EatCollider(), stickMan);
}

void CollisionManager::ClearAllStickManCollider() {
    _stickManColliders.clear();
    _stickManEatColliders.clear();
}

StickMan* CollisionManager::GetStickManFromCollider(const engine::Collider* collider) const {
    return Find(_stickManColliders, collider);
}

StickMan* CollisionManager::GetStickManFromEatCollider(const engine::Collider* collider) const {
    return Find(_stickManEatColliders, collider);
}

}  // namespace Korvo_Project
