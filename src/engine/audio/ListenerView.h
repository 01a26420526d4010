#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Camera;

// What the listener hears of the arena: the camera's view. A point on the
// screen is heard, fainter the farther it is from the middle and panned to
// its side; a point off the screen is not heard at all.
class ListenerView {
public:
    // How far past the screen's edge a sound is still heard, as a share of
    // the half screen: a fighter half out of the picture still counts.
    static constexpr float kEdgeMargin = 0.1f;
    // Gain at the distance of the top edge from the middle: 1 / (1 + kFalloff).
    static constexpr float kFalloff = 1.5f;

    struct Hearing {
        float gain;  // 1 in the middle of the screen
        float x;     // -1 at the left edge, 1 at the right
    };

    // From the camera as it stands now; no camera means nothing is heard.
    void Look(const Camera* camera, float aspect);
    bool Sees() const { return _sees; }
    std::optional<Hearing> Hear(const Vector3& point) const;

    // Where OpenAL's listener sits to pan the screen from edge to edge: on
    // the line through the middle of the screen, as far before the floor as
    // the screen is half high.
    const Vector3& ListenerPosition() const { return _listener; }
    const Vector3& Forward() const { return _forward; }
    const Vector3& Up() const { return _up; }

private:
    bool _sees = false;
    Vector3 _origin{0.f};
    Vector3 _right{1.f, 0.f, 0.f};
    Vector3 _up{0.f, 1.f, 0.f};
    Vector3 _forward{0.f, 0.f, 1.f};
    Vector3 _listener{0.f};
    float _halfWidth = 1.f;
    float _halfHeight = 1.f;
};

}  // namespace engine
