#include "game/fighters/WeaponLook.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace Korvo_Project {
namespace {

// Just above the floor's own markings.
constexpr float GLOW_HEIGHT = 0.015f;

// The heading of a weapon seen from above. Its side axis stays level under
// the drops' tips about x (a tank tipped nose-down still has a heading), so
// it is the one to read.
engine::Quaternion FlatHeading(const engine::Transform& weapon) {
    const engine::Vector3 right = weapon.Right();
    engine::Vector3 flatRight(right.x, 0.f, right.z);
    const float length = glm::length(flatRight);
    flatRight = length > 1e-4f ? flatRight / length : engine::Vector3(1.f, 0.f, 0.f);
    const engine::Vector3 up(0.f, 1.f, 0.f);
    return engine::Rotation::LookRotation(glm::cross(flatRight, up), up);
}

}  // namespace

void WeaponLook::DescribeFields(engine::Fields<WeaponLook>& fields) {
    fields.Add("_model", &WeaponLook::_model)
        .Add("_glow", &WeaponLook::_glow)
        .Add("_collider", &WeaponLook::_collider)
        .Add("_floorScale", &WeaponLook::_floorScale)
        .Add("_heldScale", &WeaponLook::_heldScale);
}

void WeaponLook::Awake() { SetEnabled(false); }

void WeaponLook::ShowLoose(bool resting) {
    if (_glow) _glow->SetActive(resting);
    SetEnabled(resting);
    if (resting) {
        LayFlat();
    } else {
        FollowWeapon(engine::Vector3(1.f));
    }
}

void WeaponLook::ShowHeld() {
    if (_glow) _glow->SetActive(false);
    SetEnabled(false);
    FollowWeapon(_heldScale);
}

void WeaponLook::Update() {
    if (GetTransform().WorldVersion() != _laidAt) LayFlat();
}

void WeaponLook::FollowWeapon(const engine::Vector3& modelScale) {
    if (!_model) return;
    engine::Transform& model = _model->GetTransform();
    model.SetLocalPositionAndRotation(engine::Vector3(0.f), engine::Rotation::Identity());
    model.SetLocalScale(modelScale);
}

void WeaponLook::LayFlat() {
    const engine::Transform& weapon = GetTransform();
    _laidAt = weapon.WorldVersion();
    if (!_model || !_model->GetMesh()) return;
    const engine::Bounds& bounds = _model->GetMesh()->LocalBounds();
    const float scale = weapon.LossyScale().x * _floorScale;
    const engine::Quaternion heading = FlatHeading(weapon);
    // Centred over the volume that a mouth has to touch to take it.
    const engine::Vector3 over =
        _collider ? weapon.TransformPoint(_collider->Center()) : weapon.Position();
    const engine::Vector3 middle = heading * (bounds.Center() * scale);
    const engine::Vector3 ground(over.x, 0.f, over.z);

    engine::Transform& model = _model->GetTransform();
    model.SetLocalScale(engine::Vector3(_floorScale));
    model.SetPositionAndRotation(ground - engine::Vector3(middle.x, bounds.min.y * scale, middle.z), heading);
    if (_glow) _glow->GetTransform().SetPositionAndRotation(ground + engine::Vector3(0.f, GLOW_HEIGHT, 0.f), heading);
}

}  // namespace Korvo_Project
