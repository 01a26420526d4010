#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class Fields;

// An orthographic camera. It looks along its transform's forward (+z) with
// its up (+y) at the top of the screen and its right (+x) to the right.
class Camera final : public Component {
public:
    static void DescribeFields(Fields<Camera>& fields);

    // The first active and enabled camera, or null.
    static Camera* Main();

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    const Color& ClearColor() const { return _clearColor; }
    void SetClearColor(const Color& color) { _clearColor = color; }
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }

    // World to the camera's view space (GL convention: the view looks down -z).
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    // A world point in screen pixels (origin bottom-left, y up); z is the
    // distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _orthographicSize = 10.f;
    Color _clearColor{0.2f, 0.25f, 0.3f, 1.f};
    float _nearClip = 0.3f;
    float _farClip = 2000.f;
};

}  // namespace engine
