#include "engine/tween/Tweens.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/AlphaTarget.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Tween Tweens::Scale(Transform& target, const Vector3& to, float duration) {
    TweenSystem& system = TweenSystem::Get();
    const Tween tween = system.Create(TweenSystem::Kind::Scale, target, to, duration);
    if (tween) system.SlotOf(tween).transform = &target;
    return tween;
}

Tween Tweens::Alpha(AlphaTarget& target, float to, float duration) {
    TweenSystem& system = TweenSystem::Get();
    const Tween tween = system.Create(TweenSystem::Kind::Alpha, target.AlphaOwner(), Vector3(to, 0.f, 0.f), duration);
    if (tween) system.SlotOf(tween).alpha = &target;
    return tween;
}

Tween Tweens::OrthographicSize(Camera& camera, float to, float duration) {
    TweenSystem& system = TweenSystem::Get();
    const Tween tween = system.Create(TweenSystem::Kind::OrthographicSize, camera, Vector3(to, 0.f, 0.f), duration);
    if (tween) system.SlotOf(tween).camera = &camera;
    return tween;
}

Tween Tweens::Float(const Object& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration) {
    TweenSystem& system = TweenSystem::Get();
    const Tween tween = system.Create(TweenSystem::Kind::Float, owner, Vector3(to, 0.f, 0.f), duration);
    if (tween) {
        auto& slot = system.SlotOf(tween);
        slot.getter = std::move(getter);
        slot.setter = std::move(setter);
    }
    return tween;
}

int Tweens::Kill(const Object& target) { return TweenSystem::Get().KillAllOf(target); }

}  // namespace engine
