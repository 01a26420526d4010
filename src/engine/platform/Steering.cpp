/*
 * Turns held keys and controller readings into direction vectors; controller axes pass through
 * StickFromAxes first, then FromStick.
 */
#include "engine/platform/Steering.h"

#include <algorithm>

namespace engine::Steering {

Vector2 FromKeys(bool left, bool right, bool down, bool up) {
    const Vector2 push(static_cast<float>(right) - static_cast<float>(left),
                       static_cast<float>(up) - static_cast<float>(down));
    const float length = glm::length(push);
    return length > 0.f ? push / length : Vector2(0.f);
}

Vector2 FromStick(Vector2 raw) {
    const float length = glm::length(raw);
    if (length <= kStickDeadZone) return Vector2(0.f);
    // A raw (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5; a corner reading of length 1.41 is capped at
    // 1.
    const float magnitude = std::min((length - kStickDeadZone) / (1.f - kStickDeadZone), 1.f);
    return raw * (magnitude / length);
}

Vector2 StickFromAxes(float x, float yDown) {
    return {std::clamp(x, -1.f, 1.f), -std::clamp(yDown, -1.f, 1.f)};
}

}  // namespace engine::Steering
