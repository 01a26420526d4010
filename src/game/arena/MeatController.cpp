/*
 * Puts meat into the arena in two ways that share one pool: single pieces on a timer, and bursts
 * thrown from a dead fighter. Both take a piece from the pool, tumble its model and scale its
 * root, and finish with LayOnTheFloor, which makes it edible. Timed pieces are laid at once, while
 * burst pieces first fly along a curve in a routine of their own. StopSpawnMeat ends the timer
 * alone; bursts in flight run on.
 */
#include "game/arena/MeatController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "game/arena/BellanceData.h"
#include "game/foundation/MathUtility.h"
#include "game/foundation/Trace.h"

namespace Korvo_Project {
namespace {

// A piece lies (or starts its flight) at a random tumble.
engine::Quaternion RandomTumble() {
    const float x = MathUtility::GetRandomRange(0.f, 90.f);
    const float y = MathUtility::GetRandomRange(0.f, 360.f);
    const float z = MathUtility::GetRandomRange(0.f, 90.f);
    return engine::Rotation::Euler(x, y, z);
}

float RandomPieceScale() {
    return MathUtility::GetRandomRange(1.1f, 1.3f);
}

void TraceSpawn(const engine::Vector3& position, const char* source) {
    if (!Trace::Enabled("meat_spawn")) return;
    Trace::Event("meat_spawn").Add("x", position.x).Add("z", position.z).Add("source", source);
}

// Undoes what Meat::OnGet switched off. Call it after the piece has its final position, or a mouth
// could touch it elsewhere.
void LayOnTheFloor(Meat& meat) {
    meat.EnableCollider(true);
    meat.EnableShadow(true);
}

}  // namespace

void MeatController::Init(const BellanceData& data, engine::Component& ownerMono,
                          std::function<engine::Vector3()> getRandomSpawnPoint) {
    _onDeadSpawnMeatSize = data.MeatSpawnSize;
    _getRandomSpawnPoint = std::move(getRandomSpawnPoint);
    _meatPool = std::make_unique<ObjectPool<Meat>>(POOL_SIZE, "InGame/Meat", &ownerMono.GetTransform());
    // Must come last: the routine runs up to its first wait inside this call and already needs the
    // pool and the point provider.
    _meatSpawnCo = ownerMono.StartRoutine(Co_SpawnMeat(data.MeatSpawnInterval));
}

void MeatController::Release(engine::Component& ownerMono) {
    StopSpawnMeat(ownerMono);
    if (_meatPool) _meatPool->Release();
    _meatPool.reset();
}

void MeatController::StopSpawnMeat(engine::Component& ownerMono) {
    if (!_meatSpawnCo) return;
    ownerMono.StopRoutine(_meatSpawnCo);
    _meatSpawnCo = {};
}

void MeatController::OnDeadSpawnMeat(engine::Component& routineOwner, const engine::Transform& spawnPivotTF) {
    for (int i = 0; i < _onDeadSpawnMeatSize; ++i) {
        Meat* meat = _meatPool->Get();
        // Position and scale are passed as values, so the pieces keep to the place and size of the
        // death even if the fighter is moved or rescaled meanwhile.
        routineOwner.StartRoutine(Co_SpawnMeat(meat, spawnPivotTF.Position(), spawnPivotTF.LocalScale()));
    }
}

engine::Routine MeatController::Co_SpawnMeat(float interval) {
    while (true) {
        // Placing comes before waiting, so an interval of 2 gives pieces at 0, 2 and 4 seconds.
        SpawnMeat(_getRandomSpawnPoint());
        co_await engine::WaitForSeconds(interval);
    }
}

void MeatController::SpawnMeat(engine::Vector3 spawnPos) {
    Meat* meat = _meatPool->Get();
    const engine::Quaternion tumble = RandomTumble();
    meat->GetTransform().SetPosition(spawnPos);
    meat->Modle()->GetTransform().SetRotation(tumble);
    meat->GetTransform().SetLocalScale(engine::Vector3(RandomPieceScale()));
    LayOnTheFloor(*meat);
    TraceSpawn(spawnPos, "interval");
}

engine::Routine MeatController::Co_SpawnMeat(engine::Ref<Meat> meat, engine::Vector3 start,
                                             engine::Vector3 pivotScale) {
    const engine::Quaternion tumble = RandomTumble();
    meat->GetTransform().SetPosition(start);
    meat->Modle()->GetTransform().SetRotation(tumble);
    // The fighter's scale carries over: a fighter at 2 and a draw of 1.2 give a piece at 2.4.
    meat->GetTransform().SetLocalScale(pivotScale * RandomPieceScale());

    float timer = 0.f;
    const float duration = MathUtility::GetRandomRange(0.5f, 1.f);
    const float spinSpeed = MathUtility::GetRandomRange(0.f, 360.f);
    const float reach = MathUtility::GetRandomRange(4.f, 5.f);
    // Bigger fighters throw their pieces higher and farther.
    const float s = pivotScale.y;
    const engine::Vector3 u = engine::Random::InsideUnitSphere();
    // The control height is measured from the world's zero, not from the start. At scale 1, with
    // the start on the floor, the curve tops out at half of 12, which is 6.
    const engine::Vector3 middle{start.x + 2.f * s * u.x, 12.f * s, start.z + 2.f * s * u.z};
    const engine::Vector3 v = engine::Random::InsideUnitSphere();
    // At scale 2 and a reach of 5, a piece lands at most 10 units away, on the floor.
    const engine::Vector3 end{start.x + reach * s * v.x, 0.f, start.z + reach * s * v.z};

    while (timer < duration) {
        // The pool may have been released during the wait, which destroys the piece under the
        // flight.
        if (!meat) co_return;
        timer += engine::Time::DeltaTime();
        meat->GetTransform().SetPosition(
            MathUtility::GetQuadraticBezierPoint(start, middle, end, timer / duration));
        const engine::Quaternion spin =
            engine::Rotation::AngleAxis(spinSpeed * timer, engine::Vector3(0, 1, 0));
        meat->Modle()->GetTransform().SetRotation(engine::Rotation::Multiply(tumble, spin));
        co_await engine::WaitForNextFrame();
    }
    if (!meat) co_return;
    // The last step may carry the curve past its end, so the piece is set down exactly before it
    // becomes edible.
    meat->GetTransform().SetPosition(end);
    LayOnTheFloor(*meat);
    TraceSpawn(end, "burst");
}

}  // namespace Korvo_Project
