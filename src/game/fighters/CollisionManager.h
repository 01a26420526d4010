#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace Korvo_Project {

class StickMan;

// Which fighter a collider belongs to: trigger contacts report only the other
// collider, and weapons and meat need to know whom they touched.
class CollisionManager {
public:
    static CollisionManager& Instance();

    // Maps the fighter's body and eat colliders to it; an entry is never replaced.
    void RegistAllStickManCollider(StickMan& stickMan);
    void ClearAllStickManCollider();
    StickMan* GetStickManFromCollider(const engine::Collider* collider) const;
    StickMan* GetStickManFromEatCollider(const engine::Collider* collider) const;

private:
    CollisionManager() = default;

    // By collider id, which the trigger world never gives twice: a contact
    // finds its fighter with one index. Values are weak: a fighter destroyed
    // before the tables are cleared reads as none.
    std::vector<engine::Ref<StickMan>> _stickManColliders;
    std::vector<engine::Ref<StickMan>> _stickManEatColliders;
};

}  // namespace Korvo_Project
