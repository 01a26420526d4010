#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

bool Tween::IsActive() const { return TweenSystem::Get().Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const auto* slot = TweenSystem::Get().Find(*this);
    return slot && slot->playing;
}

bool Tween::IsComplete() const {
    const auto* slot = TweenSystem::Get().Find(*this);
    return slot && slot->complete;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* slot = TweenSystem::Get().Find(*this)) slot->delay = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* slot = TweenSystem::Get().Find(*this)) slot->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* slot = TweenSystem::Get().Find(*this)) {
        slot->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        slot->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* slot = TweenSystem::Get().Find(*this)) slot->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto* slot = TweenSystem::Get().Find(*this)) slot->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* slot = TweenSystem::Get().Find(*this)) slot->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    if (auto* slot = TweenSystem::Get().Find(*this)) slot->playing = false;
    return *this;
}

Tween& Tween::Play() {
    if (auto* slot = TweenSystem::Get().Find(*this); slot && !slot->complete) slot->playing = true;
    return *this;
}

Tween& Tween::Restart() {
    if (TweenSystem::Get().Find(*this)) TweenSystem::Get().Restart(_slot);
    return *this;
}

void Tween::Kill() {
    if (TweenSystem::Get().Find(*this)) TweenSystem::Get().Kill(_slot);
}

}  // namespace engine
