#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/foundation/IObjectPool.h"

namespace engine {
template <class T>
class Fields;
}

namespace Korvo_Project {

// A short pooled effect that goes back to its pool on its own after a fixed time.
class Effect final : public engine::Component, public IObjectPool {
public:
    static void DescribeFields(engine::Fields<Effect>& fields);

    engine::GameObject* GO() override { return &GetGameObject(); }
    void OnCreate(std::function<void()> returnPool) override;
    void OnGet() override;
    void OnReturn() override;

    float Duration() const { return _duration; }

private:
    engine::Routine Co_WaitForReturn();

    float _duration = 1.f;
    std::function<void()> _returnPool;
    engine::RoutineHandle _autoReturn;
};

}  // namespace Korvo_Project
