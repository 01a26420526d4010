/*
 * Switches a component on and off, and ties its routines to its lifetime. Hooks run only on a live
 * object active in its scene; otherwise SetEnabled changes just the flag, which GameObject reads
 * when it wakes its components. _awoken and _enabledCalled record which hooks have run, so neither
 * path repeats one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/PooledMemory.h"
#include "engine/core/Scene.h"
#include "engine/time/Routine.h"

namespace engine {

void* Component::operator new(std::size_t size) { return PooledMemory::Allocate(size); }

void Component::operator delete(void* block, std::size_t size) noexcept { PooledMemory::Release(block, size); }

Component::~Component() {
    if (_firstRoutine != 0) RoutineScheduler::Get().StopAllOwnedBy(*this);
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && !IsDestroyed() && _gameObject->ActiveInHierarchy() && !_gameObject->IsPrototype();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject->IsPrototype() || IsDestroyed() || !_gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        if (!_awoken) {
            _awoken = true;
            Awake();
        }
        // Awake may have switched this component off, or off and on again, which already ran
        // OnEnable, so both flags are read afresh.
        if (!_enabledCalled && _enabled) {
            SetEnabledCalled(true);
            OnEnable();
            if (!_started) _gameObject->_scene->QueueStart(*this);
        }
    } else if (_enabledCalled) {
        SetEnabledCalled(false);
        OnDisable();
    }
}

void Component::SetEnabledCalled(bool called) {
    _enabledCalled = called;
    // An index of -1 means the scene's update list does not hold this component.
    if (_updateIndex >= 0) _gameObject->_scene->NoteUpdatableOn(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineScheduler::Get().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Get().Stop(handle); }

void Component::StopAllRoutines() { RoutineScheduler::Get().StopAllOwnedBy(*this); }

}  // namespace engine
