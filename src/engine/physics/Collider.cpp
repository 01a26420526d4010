/*
 * Links a collider's life and settings to the one PhysicsWorld: Awake registers it, enabling and
 * disabling only note a switch, and destruction unregisters it. Setters store their value before
 * reporting the change.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    MarkChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    MarkChanged();
}

void Collider::SetExcludeLayers(std::uint32_t layers) {
    _excludeLayers = layers;
    MarkChanged();
}

void Collider::MarkChanged() {
    PhysicsWorld::Get().NoteChanged(*this);
}

WorldShape Collider::PlacedShape() const {
    return Shape().Place(GetTransform().LocalToWorld());
}

void Collider::LeaveWorld() {
    PhysicsWorld::Get().Unregister(*this);
}

void Collider::EnterWorldAnew() {
    PhysicsWorld::Get().Register(*this);
}

void Collider::Awake() {
    EnterWorldAnew();
}

void Collider::OnEnable() {
    PhysicsWorld::Get().NoteSwitched(*this, true);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().NoteSwitched(*this, false);
}

// An object put away through LeaveWorld may be destroyed later, so Unregister can be called twice
// without a Register between.
void Collider::OnDestroy() {
    LeaveWorld();
}

}  // namespace engine
