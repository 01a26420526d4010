#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/arena/RandomBox.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/WeightedRandomPicker.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace Korvo_Project {

class BellanceData;
class Player;
class Weapon;
class WeaponPool;

// The match's weapon source: a random box at a random arena point every
// interval; an opened box throws freshly drawn weapons around it, which land
// under "Drop Weapons" for any fighter to take. The weapons come from the
// match's weapon pool, and a weapon let go of goes back to it.
class ItemController {
public:
    static constexpr int POOL_SIZE = 10;
    static constexpr const char* DROP_WEAPONS_NAME = "Drop Weapons";
    static constexpr const char* WEAPON_POOL_NAME = "Weapon Pool";

    // The first box stands only after one full interval. The weapon pool
    // starts with spares enough for the draws of a box pool's worth of
    // boxes, whatever they draw.
    void Init(const BellanceData& data, engine::Component& ownerMono,
              std::function<engine::Vector3()> getRandomSpawnPoint);
    // Destroys every box, every weapon still lying about (or in the air) and
    // every spare weapon.
    void Release(engine::Component& ownerMono);
    void StopSpawnItem(engine::Component& ownerMono);
    // Lays a tank on the floor within 10 units of the player, takeable at once.
    void DropTank(const Player& player);

    engine::GameObject* DropWeaponParent() const { return _dropWeaponParent.Get(); }
    const ObjectPool<RandomBox>* Pool() const { return _randomBoxPool.get(); }
    // Null before Init and after Release.
    WeaponPool* Weapons() const { return _weaponPool.Get(); }

private:
    void ReserveWeapons(const BellanceData& data);
    engine::Routine Co_SpawnBox(engine::Component* ownerMono, float interval);
    void SpawnBox(engine::Component& coOwner, engine::Vector3 spawnPos);
    void SpawnWeapons(engine::Component& coOwner, engine::Vector3 spawnPivotPos);
    // One thrown weapon's flight; a weapon destroyed mid-air ends it.
    static engine::Routine Co_SpawnWeapons(engine::Ref<Weapon> weapon, engine::Vector3 spawnPivotPos);

    std::unique_ptr<ObjectPool<RandomBox>> _randomBoxPool;
    engine::RoutineHandle _boxSpawnCo;
    std::function<engine::Vector3()> _getRandomSpawnPoint;
    WeightedRandomPicker<const Weapon*> _boxWeapons;
    int _boxDropSize = 0;
    std::vector<Weapon*> _thrown;  // kept, so that a box's throw allocates nothing
    engine::Ref<engine::GameObject> _dropWeaponParent;
    engine::Ref<WeaponPool> _weaponPool;
};

}  // namespace Korvo_Project
