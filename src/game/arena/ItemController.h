#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/arena/RandomBox.h"
#include "game/foundation/ObjectPool.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace Korvo_Project {

class BellanceData;
class Player;
class Weapon;

// The match's weapon source: a random box at a random arena point every
// interval; an opened box throws freshly drawn weapons around it, which land
// under "Drop Weapons" for any fighter to take.
class ItemController {
public:
    static constexpr int POOL_SIZE = 10;
    static constexpr const char* DROP_WEAPONS_NAME = "Drop Weapons";

    // The first box stands only after one full interval.
    void Init(const BellanceData& data, engine::Component& ownerMono,
              std::function<engine::Vector3()> getRandomSpawnPoint);
    // Destroys every box and every weapon still lying about (or in the air).
    void Release(engine::Component& ownerMono);
    void StopSpawnItem(engine::Component& ownerMono);
    // Lays a tank on the floor within 10 units of the player, takeable at once.
    void DropTank(const Player& player);

    engine::GameObject* DropWeaponParent() const { return _dropWeaponParent.Get(); }
    const ObjectPool<RandomBox>* Pool() const { return _randomBoxPool.get(); }

private:
    engine::Routine Co_SpawnBox(engine::Component* ownerMono, float interval);
    void SpawnBox(engine::Component& coOwner, engine::Vector3 spawnPos);
    void SpawnWeapons(engine::Component& coOwner, engine::Vector3 spawnPivotPos);
    // One thrown weapon's flight; a weapon destroyed mid-air ends it.
    static engine::Routine Co_SpawnWeapons(engine::Ref<Weapon> weapon, engine::Vector3 spawnPivotPos);

    std::unique_ptr<ObjectPool<RandomBox>> _randomBoxPool;
    engine::RoutineHandle _boxSpawnCo;
    std::function<engine::Vector3()> _getRandomSpawnPoint;
    std::function<std::vector<Weapon*>()> _getRandomWeapons;
    engine::Ref<engine::GameObject> _dropWeaponParent;
};

}  // namespace Korvo_Project
