#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    static AnimationSystem system;
    return system;
}

void AnimationSystem::Add(Animator& animator) {
    animator._systemIndex = static_cast<int>(_animators.size());
    _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    if (animator._systemIndex < 0) return;
    const auto index = static_cast<std::size_t>(animator._systemIndex);
    animator._systemIndex = -1;
    if (_running) {
        _animators[index] = nullptr;
        ++_holes;
        return;
    }
    Animator* last = _animators.back();
    _animators.pop_back();
    if (last == &animator) return;
    _animators[index] = last;
    last->_systemIndex = static_cast<int>(index);
}

void AnimationSystem::Compact() {
    if (_holes == 0) return;
    std::erase(_animators, nullptr);
    for (std::size_t i = 0; i < _animators.size(); ++i) _animators[i]->_systemIndex = static_cast<int>(i);
    _holes = 0;
}

void AnimationSystem::RunStage() {
    const float deltaTime = Time::DeltaTime();
    _running = true;
    // Animators switched on during the pass wait for the next frame.
    const std::size_t count = _animators.size();
    // Animators and their joints lie all over the heap: fetch the objects eight
    // ahead, their own blocks four ahead, their joints two ahead, so that the
    // cache misses overlap instead of queueing (one animator's work is shorter
    // than a miss on a crowd's memory; a step of one came too late).
    const auto ahead = [this, count](std::size_t i) { return i < count ? _animators[i] : nullptr; };
    for (std::size_t i = 0; i < count; ++i) {
        if (const Animator* next = ahead(i + 8)) next->PrefetchSelf();
        if (const Animator* next = ahead(i + 4)) next->PrefetchState();
        if (const Animator* next = ahead(i + 2)) next->PrefetchJoints();
        Animator* animator = _animators[i];
        if (animator && animator->_handlersBound) animator->Advance(deltaTime);
    }
    _running = false;
    Compact();
}

void AnimationSystem::ResetStage() {
    for (Animator* animator : _animators) {
        if (animator) animator->_systemIndex = -1;
    }
    _animators.clear();
    _holes = 0;
    _running = false;
}

}  // namespace engine
