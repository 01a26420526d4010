#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// The engine's conventions: y is up, +z is forward, angles in degrees. A
// positive turn about y takes +z toward +x.
namespace Rotation {

Quaternion Identity();
// Turns about z, then about x, then about y, all about the world axes.
Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
Quaternion Euler(const Vector3& degrees);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The rotation whose forward (+z) is `forward` and whose up leans toward `up`.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
Quaternion Nlerp(const Quaternion& from, const Quaternion& to, float t);
// Applies b first, then a.
Quaternion Multiply(const Quaternion& a, const Quaternion& b);
Vector3 ToEulerDegrees(const Quaternion& q);
// v turned counter-clockwise (x toward y) by `degrees`.
Vector2 Turn(const Vector2& v, float degrees);

}  // namespace Rotation

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace engine
