/*
 * Connects a collider's component life to the physics world, which hears of its awakening,
 * switching off and destruction, and places its shape from the object's current world matrix.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    MarkShapeChanged();
}

WorldShape Collider::PlacedShape() const {
    return PlaceIn(GetTransform().LocalToWorld());
}

Vector3 Collider::PlacedCenter(const Matrix4& localToWorld) const {
    return Vector3(localToWorld * Vector4(_center, 1.f));
}

Vector3 Collider::AxisScales(const Matrix4& localToWorld) {
    // Lengths drop the sign, so a mirrored axis measures the same as a plain one.
    return {glm::length(Vector3(localToWorld[0])), glm::length(Vector3(localToWorld[1])),
            glm::length(Vector3(localToWorld[2]))};
}

void Collider::Awake() {
    PhysicsWorld::Get().Register(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().NoteSwitchedOff(*this);
}

void Collider::OnDestroy() {
    PhysicsWorld::Get().Unregister(*this);
}

}  // namespace engine
