/*
 * Both Out curves work on t = progress - 1, which runs from -1 to 0, so the terms in t vanish at
 * the end. Halfway, OutBack gives about 1.088 and OutCirc about 0.866.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float progress) {
    switch (ease) {
        case Ease::Linear:
            return progress;
        case Ease::OutBack: {
            const float t = progress - 1.f;
            return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
        }
        case Ease::OutCirc: {
            const float t = progress - 1.f;
            return std::sqrt(1.f - t * t);
        }
    }
    return progress;
}

}  // namespace engine
