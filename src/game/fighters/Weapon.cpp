#include "game/fighters/Weapon.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/fighters/CollisionManager.h"
#include "game/fighters/ObjectLayer.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/WeaponLook.h"
#include "game/fighters/WeaponPool.h"
#include "game/foundation/Trace.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

void Weapon::DescribeFields(engine::Fields<Weapon>& fields) {
    fields.Require("_renderer", &Weapon::_renderer)
        .Require("_collider", &Weapon::_collider)
        .Add("_addedAttackSpeed", &Weapon::_addedAttackSpeed)
        .Add("_dropWeight", &Weapon::_dropWeight);
}

void Weapon::Init() {
    _originScale = GetTransform().LocalScale();
    _clonedPosition = GetTransform().LocalPosition();
    _clonedRotation = GetTransform().LocalRotation();
    _clonedExcludeLayers = _collider->ExcludeLayers();
    _clonedColliderOn = _collider->Enabled();
    _clonedShadow = _renderer->ShadowCasting();
    _look = GetGameObject().GetComponent<WeaponLook>();
    if (_look) _look->ShowLoose(_collider->Enabled());
}

void Weapon::OnEquip(engine::Transform& patent, StickMan& owner, std::function<void()> onKillCallback) {
    engine::Transform& transform = GetTransform();
    transform.SetParent(&patent, false);
    transform.SetLocalPositionAndRotation(engine::Vector3(0.f), engine::Rotation::Identity());
    transform.SetLocalScale(_originScale);
    // The holder's own blob shadow already covers the hand.
    _renderer->SetShadowCasting(false);
    if (_look) _look->ShowHeld();
    _isEquiped = true;
    // A held weapon ignores eat colliders: in a crowd most of its contacts are
    // other fighters' mouths, and none of them need be found.
    if (ObjectLayer::EatCollider() >= 0) _collider->SetExcludeLayers(1u << ObjectLayer::EatCollider());
    _owner = &owner;
    _onKillCallback = std::move(onKillCallback);
}

void Weapon::UnEquip() {
    if (WeaponPool* pool = _pool.Get()) {
        pool->Return(*this);
    } else {
        engine::Destroy(&GetGameObject());
    }
}

void Weapon::ReturnTo(WeaponPool* pool) { _pool = pool; }

void Weapon::Shelve() {
    _isEquiped = false;
    _owner = nullptr;
    _onKillCallback = nullptr;
    _collider->SetExcludeLayers(_clonedExcludeLayers);
    _collider->SetEnabled(_clonedColliderOn);
    _renderer->SetShadowCasting(_clonedShadow);
    GetTransform().SetLocalPositionAndRotation(_clonedPosition, _clonedRotation);
    GetTransform().SetLocalScale(_originScale);
    if (_look) _look->ShowLoose(_collider->Enabled());
    // The trigger world numbers colliders in the order they enter it and
    // reports contacts in that order: a spare keeping its old number would
    // be told of its contacts before colliders that came after it.
    _collider->LeaveWorld();
}

void Weapon::Unshelve() {
    _collider->EnterWorldAnew();
}

void Weapon::EnableCollider(bool isEnable) {
    _collider->SetEnabled(isEnable);
    // A loose weapon's volume goes on as it lands and off as it takes flight.
    if (_look && !_isEquiped) _look->ShowLoose(isEnable);
}

void Weapon::EnableRenderer(bool isEnable) {
    _renderer->SetShadowCasting(isEnable);
}

void Weapon::SetLooby() {
    _collider->SetEnabled(false);
}

void Weapon::TraceHit(const StickMan& target) const {
    if (!Trace::Enabled("hit") || target.IsDaed()) return;
    const StickMan* attacker = _owner.Get();
    Trace::Event("hit")
        .Add("victim", target.GetGameObject().Name())
        .Add("attacker", attacker ? attacker->GetGameObject().Name() : std::string())
        .Add("lives", target.LifeCount() - 1)
        .AddFloorPoint(target.GetTransform().Position());
}

void Weapon::TraceTake(const StickMan& taker) const {
    if (!Trace::Enabled("weapon_take")) return;
    Trace::Event("weapon_take").Add("fighter", taker.GetGameObject().Name()).Add("weapon", GetGameObject().TemplatePath());
}

void Weapon::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.GetGameObject().Layer();
    if (layer == ObjectLayer::StickMan()) {
        if (!_isEquiped) return;
        StickMan* target = CollisionManager::Instance().GetStickManFromCollider(&other);
        // A collider that belongs to no registered fighter is ignored here too.
        if (!target || target == _owner.Get()) return;
        TraceHit(*target);
        target->Hit(_onKillCallback);
    } else if (layer == ObjectLayer::EatCollider()) {
        if (_isEquiped) return;
        if (StickMan* taker = CollisionManager::Instance().GetStickManFromEatCollider(&other)) {
            TraceTake(*taker);
            GameSound::WeaponTaken(*taker);
            taker->EquipWeapon(*this);
        }
    }
}

}  // namespace Korvo_Project
