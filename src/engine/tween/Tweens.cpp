/*
 * Builds tweens by passing a kind, an owner, an untyped target pointer and an end value to
 * TweenSystem, where scalar end values travel in x alone. The owner decides how long the tween may
 * live; the pointer is cast back by kind, so kind and pointer type have to match.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/AlphaTarget.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Tween Tweens::Scale(Transform& target, const Vector3& to, float duration) {
    return TweenSystem::Get().Create(TweenSystem::Kind::Scale, target, &target, to, duration);
}

Tween Tweens::Alpha(AlphaTarget& target, float to, float duration) {
    return TweenSystem::Get().Create(TweenSystem::Kind::Alpha, target.AlphaOwner(), &target, Vector3(to, 0.f, 0.f),
                                     duration);
}

Tween Tweens::OrthographicSize(Camera& camera, float to, float duration) {
    return TweenSystem::Get().Create(TweenSystem::Kind::OrthographicSize, camera, &camera, Vector3(to, 0.f, 0.f),
                                     duration);
}

Tween Tweens::Float(const Object& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration) {
    TweenSystem& system = TweenSystem::Get();
    const Tween tween = system.Create(TweenSystem::Kind::Float, owner, nullptr, Vector3(to, 0.f, 0.f), duration);
    // An empty handle names slot 0, whose callbacks belong to no tween, so nothing is stored when
    // the owner is gone.
    if (tween) {
        auto& callbacks = system.CallbacksOf(tween);
        callbacks.getter = std::move(getter);
        callbacks.setter = std::move(setter);
    }
    return tween;
}

int Tweens::Kill(const Object& target) { return TweenSystem::Get().KillAllOf(target); }

}  // namespace engine
