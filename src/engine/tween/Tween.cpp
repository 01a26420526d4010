/*
 * Forwards calls on a tween handle to the record that TweenSystem holds for it. Each method looks
 * the record up again through Find; when there is none, queries return false and the other calls
 * do nothing. Setters return the handle itself either way, so a chain of calls needs no checks in
 * between.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

bool Tween::IsActive() const { return TweenSystem::Get().Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const auto* record = TweenSystem::Get().Find(*this);
    return record && record->playing;
}

bool Tween::IsComplete() const {
    const auto* record = TweenSystem::Get().Find(*this);
    return record && record->complete;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative delays become 0.
    if (auto* record = TweenSystem::Get().Find(*this)) record->delay = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* record = TweenSystem::Get().Find(*this)) record->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* record = TweenSystem::Get().Find(*this)) {
        // Any negative count is stored as -1, and 0 is raised to 1: -3 gives -1, 0 gives 1, 5
        // stays 5.
        record->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenSystem::Get().Find(*this)) TweenSystem::Get().SetAutoKill(_slot, autoKill);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // Callbacks are reached through CallbacksOf instead of the record, and only once Find has
    // confirmed the handle. A second call replaces the earlier callback.
    if (TweenSystem::Get().Find(*this)) TweenSystem::Get().CallbacksOf(*this).onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSystem::Get().Find(*this)) TweenSystem::Get().CallbacksOf(*this).onComplete = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    if (TweenSystem::Get().Find(*this)) TweenSystem::Get().Pause(_slot);
    return *this;
}

Tween& Tween::Play() {
    if (TweenSystem::Get().Find(*this)) TweenSystem::Get().Play(_slot);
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
