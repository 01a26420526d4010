/*
 * Keeps two tables, one for body colliders and one for eat colliders, so that the same fighter can
 * be looked up by either kind of contact. Fighters must be registered before their contacts can be
 * resolved, and entries stay until both tables are cleared together.
 */
#include "game/fighters/CollisionManager.h"

#include "engine/physics/Collider.h"
#include "game/fighters/StickMan.h"

namespace Korvo_Project {
namespace {

using ColliderTable = std::vector<engine::Ref<StickMan>>;

void RegisterOnce(ColliderTable& table, const engine::Collider* collider, StickMan& stickMan) {
    if (!collider) return;
    const std::uint32_t id = collider->ColliderId();
    // Ids index the table directly: id 7 in an empty table grows it to 8 slots, the others left
    // empty.
    if (id >= table.size()) table.resize(id + 1);
    if (!table[id]) table[id] = &stickMan;
}

// A null collider counts as id 0, which is never looked up.
StickMan* Find(const ColliderTable& table, const engine::Collider* collider) {
    const std::uint32_t id = collider ? collider->ColliderId() : 0;
    return id != 0 && id < table.size() ? table[id].Get() : nullptr;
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
