#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/arena/Meat.h"
#include "game/foundation/ObjectPool.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace Korvo_Project {

class BellanceData;

// The match's meat: one piece at a random arena point every interval, and a
// burst of pieces out of every fighter that dies.
class MeatController {
public:
    static constexpr int POOL_SIZE = 100;

    // The first piece is placed at once, inside this call.
    void Init(const BellanceData& data, engine::Component& ownerMono,
              std::function<engine::Vector3()> getRandomSpawnPoint);
    void Release(engine::Component& ownerMono);
    void StopSpawnMeat(engine::Component& ownerMono);
    // Throws the burst out of the dead fighter; the flights run on routineOwner.
    void OnDeadSpawnMeat(engine::Component& routineOwner, const engine::Transform& spawnPivotTF);

    const ObjectPool<Meat>* Pool() const { return _meatPool.get(); }

private:
    engine::Routine Co_SpawnMeat(float interval);
    // One burst piece's flight. It outlives nothing but its piece: a pool
    // released mid-flight ends it at the next step.
    static engine::Routine Co_SpawnMeat(engine::Ref<Meat> meat, engine::Vector3 start,
                                        engine::Vector3 pivotScale);
    void SpawnMeat(engine::Vector3 spawnPos);

    std::unique_ptr<ObjectPool<Meat>> _meatPool;
    engine::RoutineHandle _meatSpawnCo;
    std::function<engine::Vector3()> _getRandomSpawnPoint;
    int _onDeadSpawnMeatSize = 0;
};

}  // namespace Korvo_Project
