/*
 * Carries a fighter from set-up through walking, growing, fighting and dying. Init must run first,
 * since it supplies the owner transform that moving, scaling and dying use. A kill travels in a
 * loop: EquipWeapon hands the weapon this fighter's _onKilled, the weapon passes it to its
 * victim's Hit, and the victim calls it after its own Dead. _isDead and _isPause stop walking and
 * turning here, while _isLoseCtrl blocks only further wall contacts and is otherwise left for
 * callers to read.
 */
#include "game/fighters/StickMan.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Trig.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/ObjectLayer.h"
#include "game/fighters/Weapon.h"
#include "game/foundation/MathUtility.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

void StickMan::DescribeFields(engine::Fields<StickMan>& fields) {
    fields.Require("_hair", &StickMan::_hair)
        .Require("_body", &StickMan::_body)
        .Require("_collider", &StickMan::_collider)
        .Require("_eatCollider", &StickMan::_eatCollider)
        .Require("_animator", &StickMan::_animator)
        .Require("_weaponParent", &StickMan::_weaponParent)
        .Require("_arrackArea", &StickMan::_arrackArea);
}

void StickMan::RegisterAnimationEvents() {
    engine::AnimationEvents::Register<StickMan>("OnHitBoxAniEvent", &StickMan::OnHitBoxAniEvent);
    engine::AnimationEvents::Register<StickMan>("OffHitBoxAniEvent", &StickMan::OffHitBoxAniEvent);
}

// Meant to run once per fighter: the speeds are added to whatever is there, so a second call would
// stack them. The owner is kept as a plain pointer and must outlive its use here.
void StickMan::Init(engine::Transform& ownerTF, const BellanceData& data, Callback onHit, Callback onDead,
                    Callback onLevelUp, Callback onKilled, bool isPlayer) {
    _ownerTF = &ownerTF;
    _isPlayer = isPlayer;
    _onHit = std::move(onHit);
    _onDead = std::move(onDead);
    _onLevelUp = std::move(onLevelUp);
    _onKilled = std::move(onKilled);
    _lifeCount = data.DefaultLifeCount;
    _upgradeMoveSpeed = data.UpgradeMoveSpeed;
    _upgradeAttackSpeed = data.UpgradeAttackSpeed;
    _upgradeScale = data.UpgradeScale;

    // One draw for both speeds: a fighter that starts fast also swings fast.
    const float r = MathUtility::GetRandomRange(0.f, 0.1f);
    const float cheatMove = isPlayer ? data.PlayerCheatMoveSpeed : 0.f;
    const float cheatAttack = isPlayer ? data.PlayerCheatAttackSpeed : 0.f;
    AddMoveSpeed(r + data.DefaultMoveSpeed + cheatMove);
    AddAttackSpeed(r + data.DefaultAttackSpeed + cheatAttack);
    SetMesh(data);
}

void StickMan::SetMesh(const BellanceData& data) {
    _body->SetSharedMesh(data.GetRandomBody());
    _hair->SetSharedMesh(data.GetRandomHair());
}

// The animator gets a scaled copy: a speed of 2 plays as RunSpeed 1.6.
void StickMan::AddMoveSpeed(float amount) {
    _moveSpeed += amount;
    _animator->SetFloat(ANI_HASH_RUN, _moveSpeed * CORRECTION_MOVE_MOTION_SPEED);
}

void StickMan::AddAttackSpeed(float amount) {
    _attackSpeed += amount;
    _animator->SetFloat(ANI_HASH_ATK, _attackSpeed);
}

void StickMan::AddScale(float amount) {
    _ownerTF->SetLocalScale(_ownerTF->LocalScale() + engine::Vector3(amount));
}

void StickMan::ApplyAnimatorSpeeds() {
    _animator->SetFloat(ANI_HASH_RUN, _moveSpeed * CORRECTION_MOVE_MOTION_SPEED);
    _animator->SetFloat(ANI_HASH_ATK, _attackSpeed);
}

void StickMan::AddLevel(int amount) {
    _level += amount;
    AddMoveSpeed(_upgradeMoveSpeed);
    AddAttackSpeed(_upgradeAttackSpeed);
    AddScale(_upgradeScale);
    if (_onLevelUp) _onLevelUp();
}

// The direction's x is world x and its y is world z, so (0, 1) gives yaw 0 and (1, 0) gives 90
// degrees.
void StickMan::SetRotation(engine::Vector2 direction) {
    if (_isDead || _isPause) return;
    if (direction.x * direction.x + direction.y * direction.y < 1e-10f) return;
    const float yaw = engine::Trig::Atan2(direction.x, direction.y) * engine::kRadToDeg;
    GetTransform().SetRotation(engine::Rotation::Euler(0.f, yaw, 0.f));
}

// A speed of 1 walks 3.5 units a second, or 0.07 in a frame of 0.02 seconds.
void StickMan::SetPosition() {
    if (_isDead || _isPause) return;
    const float step = (_moveSpeed + CORRECTION_MOVE_SPEED) * engine::Time::DeltaTime();
    _ownerTF->SetPosition(_ownerTF->Position() + GetTransform().Forward() * step);
}

// The old bonus comes off before UnEquip, which may destroy the weapon it is read from. At speed
// 1.2, with 0.2 from the old weapon, a new one worth 0.5 gives 1.0, then 1.5.
void StickMan::EquipWeapon(Weapon& weapon) {
    if (Weapon* held = _curEquipWeapon.Get()) {
        AddAttackSpeed(-held->AttackSpeed());
        held->UnEquip();
    }
    _curEquipWeapon = &weapon;
    weapon.OnEquip(*_weaponParent, *this, _onKilled);
    AddAttackSpeed(weapon.AttackSpeed());
}

// Whichever weapon is held when the event comes; none before the first.
void StickMan::OnHitBoxAniEvent() {
    if (Weapon* held = _curEquipWeapon.Get()) held->EnableCollider(true);
}

void StickMan::OffHitBoxAniEvent() {
    if (Weapon* held = _curEquipWeapon.Get()) held->EnableCollider(false);
}

// With two lives, the first hit reports _onHit and returns; the second reports _onHit, then
// _onDead, then the kill.
void StickMan::Hit(const Callback& onKillCallback) {
    // Two blades landing in one physics step must not kill (and credit) twice.
    if (_isDead) return;
    --_lifeCount;
    GameSound::Hit(*this);
    if (_onHit) _onHit();
    if (_lifeCount > 0) return;
    Dead();
    if (onKillCallback) onKillCallback();
}

// The flag goes up first, so _onDead already sees a dead fighter.
void StickMan::Dead() {
    _isDead = true;
    GameSound::Death(*this);
    if (_onDead) _onDead();
    _ownerTF->GetGameObject().SetActive(false);
}

// Leaves switching the owner back on to the caller. Control returns here whether or not
// Co_LoseCtrl reached its end before the death.
void StickMan::Respawn(const BellanceData& data) {
    _isDead = false;
    _isLoseCtrl = false;
    _lifeCount = data.DefaultLifeCount;
    ApplyAnimatorSpeeds();
}

void StickMan::SetPause(bool isPause) {
    _isPause = isPause;
    _animator->SetEnabled(!isPause);
    if (!isPause) ApplyAnimatorSpeeds();
}

void StickMan::SetLooby() {
    if (Weapon* held = _curEquipWeapon.Get()) held->SetLooby();
}

void StickMan::OnTriggerEnter(engine::Collider& other) {
    // The player's fighter never loses control.
    if (_ownerTF->GetGameObject().Layer() == ObjectLayer::Player()) return;
    // A second wall contact neither restarts nor lengthens the loss of control.
    if (_isLoseCtrl) return;
    if (other.GetGameObject().Layer() == ObjectLayer::Wall()) StartRoutine(Co_LoseCtrl());
}

// Turns the fighter toward the world origin: from (3, 0, 4) it heads along (-0.6, -0.8) in x and
// z. At the origin itself the zero vector makes SetRotation keep the old heading.
engine::Routine StickMan::Co_LoseCtrl() {
    engine::Vector3 toCentre = -_ownerTF->Position();
    const float length = glm::length(toCentre);
    toCentre = length > 0.00001f ? toCentre / length : engine::Vector3(0.f);
    SetRotation({toCentre.x, toCentre.z});
    _isLoseCtrl = true;
    co_await engine::WaitForSeconds(LOSE_CTRL_SECONDS);
    _isLoseCtrl = false;
}

}  // namespace Korvo_Project
