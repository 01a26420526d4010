#pragma once

#include <functional>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/foundation/IObjectPool.h"

namespace engine {
class Collider;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

class StickMan;

// One piece of meat: lying on the floor it waits for a fighter's mouth, then
// flies into it, gives one level and goes back to its pool.
class Meat final : public engine::Component, public IObjectPool {
public:
    static constexpr float ABSORPTION_SECONDS = 0.35f;
    // How high the flight arcs, in heights of the mouth above the floor.
    static constexpr float ABSORPTION_ARC = 5.f;

    static void DescribeFields(engine::Fields<Meat>& fields);

    engine::GameObject* GO() override { return &GetGameObject(); }
    void OnCreate(std::function<void()> returnPool) override;
    void OnGet() override;
    void OnReturn() override;

    // The visible piece; only it is turned, the root keeps its rotation.
    engine::GameObject* Modle() const { return _model; }
    void EnableCollider(bool isEnable);
    void EnableShadow(bool isEnable);
    bool IsAbsorbing() const { return static_cast<bool>(_absorptionRoutine); }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Co_Absorption(engine::Ref<StickMan> target);

    engine::AnimationCurve _curve;
    engine::GameObject* _model = nullptr;
    engine::GameObject* _shadow = nullptr;
    engine::Collider* _collider = nullptr;
    engine::RoutineHandle _absorptionRoutine;
    std::function<void()> _returnPool;
};

}  // namespace Korvo_Project
