#pragma once

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Collider;
class SkinnedMeshRenderer;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

class BellanceData;
class Weapon;

// The fighter shared by the player and the bots: stats, look, the held
// weapon, state flags and the callbacks through which it reports hits,
// death, level-ups and kills. It moves and turns only when told; by itself
// it reacts to its attack animation's hit-box events and to arena walls.
// The owner transform (the controller's object) is moved, scaled and
// switched off; this component's own transform is turned.
class StickMan final : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr int ANI_HASH_RUN = engine::Animator::StringToHash("RunSpeed");
    static constexpr int ANI_HASH_ATK = engine::Animator::StringToHash("AttackSpeed");
    static constexpr float CORRECTION_MOVE_SPEED = 2.5f;
    static constexpr float CORRECTION_MOVE_MOTION_SPEED = 0.8f;

    static void DescribeFields(engine::Fields<StickMan>& fields);
    // The attack animation's hit-box events call OnHitBoxAniEvent and OffHitBoxAniEvent.
    static void RegisterAnimationEvents();

    bool IsDaed() const { return _isDead; }
    bool IsLoseCtrl() const { return _isLoseCtrl; }
    bool IsPause() const { return _isPause; }
    bool IsPlayer() const { return _isPlayer; }
    int Level() const { return _level; }
    int Rank() const { return _rank; }
    void SetRank(int rank) { _rank = rank; }
    engine::Collider* Collider() const { return _collider; }
    engine::Collider* EatCollider() const { return _eatCollider; }
    int LifeCount() const { return _lifeCount; }
    Weapon* CurEquipWeapon() const { return _curEquipWeapon.Get(); }

    void Init(engine::Transform& ownerTF, const BellanceData& data, Callback onHit, Callback onDead,
              Callback onLevelUp, Callback onKilled, bool isPlayer);
    void Release() {}
    // Alive again with full lives; level, speeds, size, look and weapon stay.
    void Respawn(const BellanceData& data);

    // Faces the joystick's heading at once; a zero direction keeps the heading.
    void SetRotation(engine::Vector2 direction);
    // One frame's walk forward.
    void SetPosition();
    // Gives up the held weapon (destroyed) and mounts this one.
    void EquipWeapon(Weapon& weapon);
    // One growth step per call, whatever the amount.
    void AddLevel(int amount);
    // One life less; at none the fighter dies, then the attacker gets the kill.
    void Hit(const Callback& onKillCallback);
    void OnHitBoxAniEvent();
    void OffHitBoxAniEvent();
    void SetPause(bool isPause);
    void SetLooby();

    void OnTriggerEnter(engine::Collider& other) override;

private:
    static constexpr float LOSE_CTRL_SECONDS = 2.f;

    void SetMesh(const BellanceData& data);
    void AddMoveSpeed(float amount);
    void AddAttackSpeed(float amount);
    void AddScale(float amount);
    // An animator switched off and on forgets its parameters.
    void ApplyAnimatorSpeeds();
    void Dead();
    engine::Routine Co_LoseCtrl();

    // Every fighter is given the same data; the last Init's values serve all.
    static inline float _upgradeMoveSpeed = 0.f;
    static inline float _upgradeAttackSpeed = 0.f;
    static inline float _upgradeScale = 0.f;

    // First, beside the component's own fields: a crowd's walk reads these
    // every frame, and together they fill the rest of its first cache line.
    engine::Transform* _ownerTF = nullptr;
    float _moveSpeed = 0.f;
    bool _isPlayer = false;
    bool _isDead = false;
    bool _isLoseCtrl = false;
    bool _isPause = false;
    engine::Ref<Weapon> _curEquipWeapon;  // read by every swing's hit-box events
    engine::SkinnedMeshRenderer* _hair = nullptr;
    engine::SkinnedMeshRenderer* _body = nullptr;
    engine::Collider* _collider = nullptr;
    engine::Collider* _eatCollider = nullptr;
    engine::Animator* _animator = nullptr;
    engine::Transform* _weaponParent = nullptr;
    engine::Transform* _arrackArea = nullptr;
    float _attackSpeed = 0.f;
    int _lifeCount = 0;
    int _level = 1;
    int _rank = 0;
    Callback _onHit;
    Callback _onDead;
    Callback _onLevelUp;
    Callback _onKilled;
};

}  // namespace Korvo_Project
