/*
 * Supplies a match with weapons from two sources: boxes placed on a timer, and a tank laid near a
 * given player on request. Init builds the parent for loose weapons, the weapon pool and the box
 * pool, then starts the timer routine. That routine takes a box from its pool and hands it a
 * callback; when the callback runs, SpawnWeapons draws the weapons and starts one flight routine
 * per weapon. The routines run on the component the caller passes in, so Release needs that same
 * component to stop the timer.
 */
#include "game/arena/ItemController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/Player.h"
#include "game/fighters/Weapon.h"
#include "game/fighters/WeaponPool.h"
#include "game/foundation/MathUtility.h"
#include "game/foundation/ObjectUtility.h"
#include "game/foundation/Trace.h"

namespace Korvo_Project {
namespace {

// The height belongs to the control point of the flight curve, which the weapon bends toward
// without reaching. With level ends, a control point 15 above them gives a top of 7.5.
constexpr float FLIGHT_PEAK_HEIGHT = 15.f;
constexpr float FLIGHT_PEAK_SPREAD = 2.f;
constexpr float LANDING_SPREAD = 4.f;
constexpr float TANK_DROP_SPREAD = 10.f;
// Tipped past upright, so the tank lies on its side.
constexpr float TANK_TIP_DEGREES = 95.f;

engine::Quaternion RandomThrowTurn() {
    const float x = MathUtility::GetRandomRange(0.f, 45.f);
    const float y = MathUtility::GetRandomRange(0.f, 360.f);
    const float z = MathUtility::GetRandomRange(0.f, 45.f);
    return engine::Rotation::Euler(x, y, z);
}

}  // namespace

void ItemController::Init(const BellanceData& data, engine::Component& ownerMono,
                          std::function<engine::Vector3()> getRandomSpawnPoint) {
    _dropWeaponParent = engine::GameObject::Create(DROP_WEAPONS_NAME);
    _boxWeapons = data.RandomBoxWeaponPicker();
    _boxDropSize = data.RandomBoxDropWeaponSize;
    // A negative size must not reach the cast: -1 would turn into a huge unsigned number and the
    // reserve would throw.
    _thrown.reserve(static_cast<std::size_t>(std::max(_boxDropSize, 0)));
    // Needs _boxDropSize and _dropWeaponParent, so both are set above.
    ReserveWeapons(data);
    _getRandomSpawnPoint = std::move(getRandomSpawnPoint);
    _randomBoxPool =
        std::make_unique<ObjectPool<RandomBox>>(POOL_SIZE, "InGame/RandomBox", &ownerMono.GetTransform());
    _boxSpawnCo = ownerMono.StartRoutine(Co_SpawnBox(&ownerMono, data.RandomBoxSpawnInterval));
}

void ItemController::Release(engine::Component& ownerMono) {
    // The timer stops before the pools go, since its next step would take a box from a pool that
    // no longer exists.
    StopSpawnItem(ownerMono);
    if (_randomBoxPool) _randomBoxPool->Release();
    _randomBoxPool.reset();
    // Flights still in the air are not stopped here. Their weapons go with this parent, and each
    // flight ends when it next finds its Ref empty.
    engine::Destroy(_dropWeaponParent.Get());
    _dropWeaponParent = nullptr;
    if (WeaponPool* pool = _weaponPool.Get()) engine::Destroy(&pool->GetGameObject());
    _weaponPool = nullptr;
}

void ItemController::ReserveWeapons(const BellanceData& data) {
    engine::GameObject* shelf = engine::GameObject::Create(WEAPON_POOL_NAME);
    shelf->SetActive(false);
    _weaponPool = &shelf->AddComponent<WeaponPool>();
    // With a drop size of 3 this asks for 10 * 3 = 30; a negative size asks for 0.
    _weaponPool->Reserve(data.RandomBoxWeapons, POOL_SIZE * std::max(_boxDropSize, 0),
                         _dropWeaponParent->GetTransform());
}

void ItemController::StopSpawnItem(engine::Component& ownerMono) {
    if (!_boxSpawnCo) return;
    ownerMono.StopRoutine(_boxSpawnCo);
    _boxSpawnCo = {};
}

void ItemController::DropTank(const Player& player) {
    // Without a match's drop parent there is nowhere to lay it.
    if (!_dropWeaponParent) return;
    const engine::Vector3 p = player.GetTransform().Position();
    const engine::Vector3 u = engine::Random::InsideUnitSphere();
    const float yaw = MathUtility::GetRandomRange(0.f, 360.f);
    Weapon* tank =
        ObjectUtility::LoadAndInstantiate<Weapon>("Weapon/Tank01", &_dropWeaponParent->GetTransform());
    tank->Init();
    // The sphere's height is dropped, so the tank lies on the floor. With the player at x 0, z 0
    // and u = (0.5, 0.3, -0.2), it lands at x 5, z -2.
    tank->GetTransform().SetPosition({p.x + TANK_DROP_SPREAD * u.x, 0.f, p.z + TANK_DROP_SPREAD * u.z});
    tank->GetTransform().SetRotation(engine::Rotation::Euler(TANK_TIP_DEGREES, yaw, 0.f));
    if (Trace::Enabled("weapon_drop")) {
        const engine::Vector3 laid = tank->GetTransform().Position();
        Trace::Event("weapon_drop")
            .Add("weapon", tank->GetGameObject().TemplatePath())
            .Add("x", laid.x)
            .Add("z", laid.z);
    }
}

engine::Routine ItemController::Co_SpawnBox(engine::Component* ownerMono, float interval) {
    while (true) {
        // Waiting before placing is what keeps the arena free of boxes for the first interval.
        co_await engine::WaitForSeconds(interval);
        SpawnBox(*ownerMono, _getRandomSpawnPoint());
    }
}

void ItemController::SpawnBox(engine::Component& coOwner, engine::Vector3 spawnPos) {
    RandomBox* box = _randomBoxPool->Get();
    // Set again on each use of a pooled box. The callback keeps plain pointers to this controller
    // and the owner, so both must outlive the boxes that hold it.
    box->RegistSpawnItemCallback(
        [this, owner = &coOwner](engine::Vector3 position) { SpawnWeapons(*owner, position); });
    const float yaw = MathUtility::GetRandomRange(0.f, 360.f);
    box->GetTransform().SetPositionAndRotation(spawnPos, engine::Rotation::Euler(0.f, yaw, 0.f));
    box->GetTransform().SetLocalScale(engine::Vector3(MathUtility::GetRandomRange(1.5f, 2.5f)));
    if (Trace::Enabled("box_spawn")) Trace::Event("box_spawn").Add("x", spawnPos.x).Add("z", spawnPos.z);
}

void ItemController::SpawnWeapons(engine::Component& coOwner, engine::Vector3 spawnPivotPos) {
    // All drawn and placed before the first flight starts, as one throw.
    _thrown.clear();
    for (int i = 0; i < _boxDropSize; ++i) {
        _thrown.push_back(_weaponPool->Get(_boxWeapons.RandomPick(), _dropWeaponParent->GetTransform()));
    }
    if (Trace::Enabled("box_open")) {
        Trace::Event("box_open")
            .Add("x", spawnPivotPos.x)
            .Add("z", spawnPivotPos.z)
            .Add("weapons", static_cast<int>(_thrown.size()));
    }
    // Each flight holds a Ref of its own, so the next box can refill _thrown while these weapons
    // are still in the air.
    for (Weapon* weapon : _thrown) coOwner.StartRoutine(Co_SpawnWeapons(weapon, spawnPivotPos));
}

engine::Routine ItemController::Co_SpawnWeapons(engine::Ref<Weapon> weapon, engine::Vector3 spawnPivotPos) {
    if (!weapon) co_return;
    // Off until the landing, so that no fighter touches the weapon in flight.
    weapon->EnableCollider(false);
    weapon->EnableRenderer(true);

    const engine::Vector3 start = spawnPivotPos;
    const engine::Quaternion turn = RandomThrowTurn();
    // This reference is used only before the first wait. After a wait the weapon may be gone, so
    // the loop checks the Ref and asks for the transform again.
    engine::Transform& transform = weapon->GetTransform();
    transform.SetPositionAndRotation(start, turn);
    transform.SetLocalScale(engine::Vector3(1.f));

    float timer = 0.f;
    const float duration = MathUtility::GetRandomRange(0.5f, 1.f);
    const float spinSpeed = MathUtility::GetRandomRange(180.f, 360.f);
    const engine::Vector3 middle =
        MathUtility::GetRandomPositionAround(start, FLIGHT_PEAK_HEIGHT, FLIGHT_PEAK_SPREAD);
    const engine::Vector3 end = MathUtility::GetRandomPositionAround(start, 0.f, LANDING_SPREAD);

    while (timer < duration) {
        if (!weapon) co_return;
        timer += engine::Time::DeltaTime();
        const engine::Vector3 point =
            MathUtility::GetQuadraticBezierPoint(start, middle, end, timer / duration);
        // The angle comes from the whole elapsed time and is applied to the starting turn, not to
        // the last frame's rotation: 200 degrees a second gives 100 after half a second.
        const engine::Quaternion spin =
            engine::Rotation::AngleAxis(spinSpeed * timer, engine::Vector3(0, 1, 0));
        weapon->GetTransform().SetPositionAndRotation(point, engine::Rotation::Multiply(turn, spin));
        co_await engine::WaitForNextFrame();
    }
    if (!weapon) co_return;
    // The last step can overshoot: 0.49 + 0.02 over a duration of 0.5 gives 1.02. Setting the end
    // point makes the resting place exact before the collider comes on.
    weapon->GetTransform().SetPosition(end);
    weapon->EnableCollider(true);
}

}  // namespace Korvo_Project
