#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "game/foundation/IObjectPool.h"

namespace engine {
class Collider;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

// A mystery box standing in the arena. A weapon's volume opens it: it shows
// its opening effect, reports where it stood and goes back to its pool.
class RandomBox final : public engine::Component, public IObjectPool {
public:
    using SpawnItem = std::function<void(engine::Vector3 position)>;

    static void DescribeFields(engine::Fields<RandomBox>& fields);

    engine::GameObject* GO() override { return &GetGameObject(); }
    void OnCreate(std::function<void()> returnPool) override;
    void OnGet() override;
    void OnReturn() override;

    // Replaces the previous callback.
    void RegistSpawnItemCallback(SpawnItem spawnItem);
    bool IsOpen() const;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Co_ReturnSequence();

    engine::Collider* _collider = nullptr;
    engine::GameObject* _modelObject = nullptr;
    engine::GameObject* _openEffect = nullptr;
    float _openEffectDuration = 0.5f;
    std::function<void()> _returnPool;
    SpawnItem _spawnItem;
};

}  // namespace Korvo_Project
