#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Renderer;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

class StickMan;
class WeaponLook;
class WeaponPool;

// The component on the root of every weapon template. Lying in the arena its
// trigger volume is a pick-up; held, it is the hit box of its holder's
// swings, switched on and off by the holder's attack animation.
class Weapon final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<Weapon>& fields);

    float AttackSpeed() const { return _addedAttackSpeed; }
    int Weight() const { return _dropWeight; }
    bool IsEquiped() const { return _isEquiped; }

    // Right after cloning: the clone's scale is the one to wear on a mount,
    // and its state the one a spare goes back to.
    void Init();
    // Mounts the weapon on `patent` exactly as designed; from now on it
    // hits for `owner` and passes `onKillCallback` (the owner's kill credit,
    // may be empty) to whomever it hits.
    void OnEquip(engine::Transform& patent, StickMan& owner, std::function<void()> onKillCallback);
    // Let go by its holder: back to its pool, or destroyed when it has none
    // (or the pool is gone).
    void UnEquip();
    void ReturnTo(WeaponPool* pool);
    // Put on its pool's shelf (switched off): as Init left it, unowned, and
    // out of the trigger world.
    void Shelve();
    // Taken off the shelf: it enters the trigger world again as a new clone's
    // collider would, after every collider already there, so that its
    // contacts come in the order a fresh clone's would.
    void Unshelve();
    void EnableCollider(bool isEnable);
    // Switches shadow casting only; the weapon stays visible either way.
    void EnableRenderer(bool isEnable);
    // Lobby fighters swing for show: the hit box stays off.
    void SetLooby();

    // Held: a body entering the hit box is hit, unless it is the holder's.
    // On the ground: the first eat collider to touch it takes it.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void TraceHit(const StickMan& target) const;
    void TraceTake(const StickMan& taker) const;

    engine::Renderer* _renderer = nullptr;
    engine::Collider* _collider = nullptr;
    WeaponLook* _look = nullptr;  // found on the weapon's object, if its template has one
    float _addedAttackSpeed = 0.f;
    int _dropWeight = 0;
    engine::Vector3 _originScale{0.f};
    bool _isEquiped = false;
    engine::Ref<StickMan> _owner;
    std::function<void()> _onKillCallback;
    engine::Ref<WeaponPool> _pool;
    // As cloned; a spare goes back to these.
    engine::Vector3 _clonedPosition{0.f};
    engine::Quaternion _clonedRotation = engine::Rotation::Identity();
    std::uint32_t _clonedExcludeLayers = 0;
    bool _clonedColliderOn = true;
    bool _clonedShadow = true;
};

}  // namespace Korvo_Project
