/*
 * Derives an orthographic camera's matrices from its transform and fields, and tracks the enabled
 * cameras. OnEnable appends to a shared list and OnDisable removes from it, so Main gives the
 * camera enabled longest, and the next in line takes over when that one is disabled.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
std::vector<Camera*>& ActiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::DescribeFields(Fields<Camera>& fields) {
    fields.Add("orthographicSize", &Camera::_orthographicSize)
        .Add("clearColor", &Camera::_clearColor)
        .Add("nearClip", &Camera::_nearClip)
        .Add("farClip", &Camera::_farClip);
}

Camera* Camera::Main() { return ActiveCameras().empty() ? nullptr : ActiveCameras().front(); }

void Camera::OnEnable() { ActiveCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = ActiveCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The transform's scale is left out, so scaling the camera's object does not change the
    // picture.
    const Matrix4 rigid = glm::translate(Matrix4(1.f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // The camera's forward (+z) becomes the view's -z.
    return glm::scale(Matrix4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(rigid);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // The size is half the visible height: 10 at aspect 2 shows 20 units by 40.
    const float halfHeight = _orthographicSize;
    const float halfWidth = halfHeight * aspect;
    return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, _nearClip, _farClip);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const {
    const float aspect = screenHeight > 0.f ? screenWidth / screenHeight : 1.f;
    const Vector4 clip = ViewProjection(aspect) * Vector4(world, 1.f);
    const Vector3 view = Vector3(ViewMatrix() * Vector4(world, 1.f));
    // An orthographic projection leaves w at 1, so no divide is needed. A clip x of 0.5 on an 800
    // pixel screen gives 600.
    return {(clip.x * 0.5f + 0.5f) * screenWidth, (clip.y * 0.5f + 0.5f) * screenHeight, -view.z};
}

}  // namespace engine
