/*
 * Moves a pooled effect between hidden and shown: OnGet starts a timer, and when it runs out the
 * callback stored by OnCreate asks the pool to take the effect back.
 */
#include "game/arena/Effect.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Korvo_Project {

void Effect::DescribeFields(engine::Fields<Effect>& fields) { fields.Add("_duration", &Effect::_duration); }

void Effect::OnCreate(std::function<void()> returnPool) {
    _returnPool = std::move(returnPool);
    GetGameObject().SetActive(false);
}

void Effect::OnGet() {
    GetGameObject().SetActive(true);
    _autoReturn = StartRoutine(Co_WaitForReturn());
}

void Effect::OnReturn() {
    // An early return must cancel the wait, or the old timer could end the effect's next use too
    // soon.
    if (_autoReturn) {
        StopRoutine(_autoReturn);
        _autoReturn = {};
    }
    GetGameObject().SetActive(false);
}

engine::Routine Effect::Co_WaitForReturn() {
    co_await engine::WaitForSeconds(_duration);
    if (_returnPool) _returnPool();
}

}  // namespace Korvo_Project
