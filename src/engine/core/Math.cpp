/*
 * Builds, blends and takes apart rotations held as quaternions. AngleAxis and Euler both go
 * through AboutUnitAxis, which expects an axis of length one, while LookRotation builds three
 * perpendicular axes and converts the matrix. ToEulerDegrees undoes Euler and depends on its y, x,
 * z product order, so the two must change together.
 */
#include "engine/core/Math.h"

#include <cmath>

#include "engine/core/Trig.h"

namespace engine::Rotation {

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

namespace {

// Through our own sine and cosine, so that a turn is the same on every platform.
Quaternion AboutUnitAxis(float degrees, const Vector3& axis) {
    // A quaternion stores half the turn: 90 degrees about y gives w and y of about 0.707.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = Trig::Sin(half);
    return Quaternion(Trig::Cos(half), axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float length = glm::length(axis);
    if (length < 1e-12f) return Identity();
    return AboutUnitAxis(degrees, axis / length);
}

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    const Quaternion qx = AboutUnitAxis(xDegrees, Vector3(1, 0, 0));
    const Quaternion qy = AboutUnitAxis(yDegrees, Vector3(0, 1, 0));
    const Quaternion qz = AboutUnitAxis(zDegrees, Vector3(0, 0, 1));
    // The rightmost factor acts first, hence z, then x, then y.
    return qy * qx * qz;
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float length = glm::length(forward);
    if (length < 1e-12f) return Identity();
    const Vector3 z = forward / length;
    // Up cross forward gives right: y cross z is +x.
    Vector3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight along `up`: any right vector will do; keep it stable.
        x = glm::cross(std::abs(z.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), z);
    }
    x = glm::normalize(x);
    // Up is rebuilt from the other two axes, so the matrix stays orthogonal even when the given up
    // is tilted toward forward.
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Nlerp(const Quaternion& from, const Quaternion& to, float t) {
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    Quaternion target = to;
    // A quaternion and its negative are the same rotation; a negative dot means the other sign is
    // nearer, and blending toward it takes the shorter arc.
    if (glm::dot(from, to) < 0.f) target = -to;
    const Quaternion mixed(from.w + (target.w - from.w) * t, from.x + (target.x - from.x) * t,
                           from.y + (target.y - from.y) * t, from.z + (target.z - from.z) * t);
    const float length = glm::length(mixed);
    return length < 1e-12f ? to : mixed / length;
}

Quaternion Multiply(const Quaternion& a, const Quaternion& b) { return a * b; }

Vector2 Turn(const Vector2& v, float degrees) {
    const float c = Trig::Cos(degrees * kDegToRad);
    const float s = Trig::Sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    // Inverse of Euler(): q = qy * qx * qz.
    const glm::mat3 m = glm::mat3_cast(q);
    // glm indexes columns first, so this is the y part of the turned z axis, which Euler makes
    // equal to minus the sine of x.
    const float sx = -m[2][1];
    // Rounding can push the sine just past 1, outside the range of an arcsine.
    const float x = Trig::Asin(sx < -1.f ? -1.f : (sx > 1.f ? 1.f : sx));
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = Trig::Atan2(m[2][0], m[2][2]);
        z = Trig::Atan2(m[0][1], m[1][1]);
    } else {
        // Near x of 90 or -90 degrees, y and z turn about the same line and cannot be told apart,
        // so z is set to 0 and y carries the whole turn.
        y = Trig::Atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return Vector3(x, y, z) * kRadToDeg;
}

}  // namespace engine::Rotation
