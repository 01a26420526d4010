/*
 * Turns the camera's view into a gain and a side for points in the world, and into a place for the
 * device's listener. Look stores the camera's axes and half sizes, and Hear measures against them
 * until the next Look.
 */
#include "engine/audio/ListenerView.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

void ListenerView::Look(const Camera* camera, float aspect) {
    // Hear divides by both half sizes, so neither may be zero.
    _sees = camera != nullptr && camera->OrthographicSize() > 0.f && aspect > 0.f;
    if (!_sees) return;
    const Transform& transform = camera->GetTransform();
    _origin = transform.Position();
    _right = transform.Right();
    _up = transform.Up();
    _forward = transform.Forward();
    _halfHeight = camera->OrthographicSize();
    _halfWidth = _halfHeight * aspect;
    // The middle of the screen meets the floor (y = 0) this far ahead; a
    // camera that does not look down keeps its own place.
    const float toFloor = _forward.y < -1e-4f ? -_origin.y / _forward.y : _halfHeight;
    _listener = _origin + _forward * (toFloor - _halfHeight);
}

std::optional<ListenerView::Hearing> ListenerView::Hear(const Vector3& point) const {
    if (!_sees) return std::nullopt;
    const Vector3 offset = point - _origin;
    const float across = glm::dot(offset, _right);
    const float along = glm::dot(offset, _up);
    const float x = across / _halfWidth;
    const float y = along / _halfHeight;
    constexpr float kReach = 1.f + kEdgeMargin;
    if (std::abs(x) > kReach || std::abs(y) > kReach) return std::nullopt;
    // Both axes are measured in half heights, so on a screen twice as wide as high the top edge
    // gets 1 / 2.5 = 0.4 and the side edge 1 / 7.
    const float distanceSquared = (across * across + along * along) / (_halfHeight * _halfHeight);
    return Hearing{1.f / (1.f + kFalloff * distanceSquared), x};
}

}  // namespace engine
