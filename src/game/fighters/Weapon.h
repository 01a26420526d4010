#pragma once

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

// The component on the root of every weapon template. Lying in the arena its
// trigger volume is a pick-up; held, it is the hit box of its holder's
// swings, switched on and off by the holder's attack animation.
class Weapon final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<Weapon>& fields);

    float AttackSpeed() const { return _addedAttackSpeed; }
    int Weight() const { return _dropWeight; }
    bool IsEquiped() const { return _isEquiped; }

    // Right after cloning: the clone's scale is the one to wear on a mount.
    void Init();
    // Mounts the weapon on `patent` exactly as designed; from now on it
    // hits for `owner` and passes `onKillCallback` (the owner's kill credit,
    // may be empty) to whomever it hits.
    void OnEquip(engine::Transform& patent, StickMan& owner, std::function<void()> onKillCallback);
    void UnEquip();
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
};

}  // namespace Korvo_Project
