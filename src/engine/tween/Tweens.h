#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class AlphaTarget;
class Camera;
class Object;
class Transform;

// Makes tweens. Every tween starts playing at once (linear, one loop, no
// delay, auto-kill on) and goes from the target's value at its start to `to`.
// A tween holds its target through the target's owner: when that is
// destroyed, the tween ends without completing.
class Tweens {
public:
    // The transform's local scale.
    static Tween Scale(Transform& target, const Vector3& to, float duration);
    static Tween Scale(Transform& target, float to, float duration) { return Scale(target, Vector3(to), duration); }
    // The alpha of a UI element; its owner is target.AlphaOwner().
    static Tween Alpha(AlphaTarget& target, float to, float duration);
    static Tween OrthographicSize(Camera& camera, float to, float duration);
    // Any float, read and written through the pair, alive as long as `owner`.
    static Tween Float(const Object& owner, std::function<float()> getter, std::function<void(float)> setter,
                       float to, float duration);

    // Kills every tween on `target` without completing them: the tweens owned
    // by it and, when it is a scene object, those on its transform and
    // components. Returns how many ended.
    static int Kill(const Object& target);
};

}  // namespace engine
