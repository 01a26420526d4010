#include "game/fighters/Weapon.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace Korvo_Project {

void Weapon::DescribeFields(engine::Fields<Weapon>& fields) {
    fields.Add("_renderer", &Weapon::_renderer)
        .Add("_collider", &Weapon::_collider)
        .Add("_addedAttackSpeed", &Weapon::_addedAttackSpeed)
        .Add("_dropWeight", &Weapon::_dropWeight);
}

void Weapon::Init() { _originScale = GetTransform().LocalScale(); }

void Weapon::OnEquip(engine::Transform& patent) {
    engine::Transform& transform = GetTransform();
    transform.SetParent(&patent, false);
    transform.SetLocalPositionAndRotation(engine::Vector3(0.f), engine::Rotation::Identity());
    transform.SetLocalScale(_originScale);
    // The holder's own blob shadow already covers the hand.
    _renderer->SetShadowCasting(false);
    _isEquiped = true;
}

void Weapon::UnEquip() { engine::Destroy(&GetGameObject()); }

void Weapon::EnableCollider(bool isEnable) { _collider->SetEnabled(isEnable); }

void Weapon::EnableRenderer(bool isEnable) { _renderer->SetShadowCasting(isEnable); }

void Weapon::SetLooby() { _collider->SetEnabled(false); }

}  // namespace Korvo_Project
