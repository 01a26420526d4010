#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

// How a weapon reads, apart from where the rules put it. A weapon resting on
// the floor draws its model laid flat and whole on the floor over its pick-up
// volume, larger than in a hand, with a soft glow under it, whatever tilt the
// drop gave the weapon itself; in flight the model simply follows the weapon;
// in a hand it is drawn thicker (not longer, so its reach reads true). Only
// the model and the glow move: the weapon's own transform and its volume are
// left exactly as the rules placed them.
class WeaponLook final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<WeaponLook>& fields);

    // Loose: resting on the floor (its volume on) or in the air.
    void ShowLoose(bool resting);
    void ShowHeld();

    void Awake() override;
    // Follows the weapon while it rests, should anything move it.
    void Update() override;

private:
    void LayFlat();
    void FollowWeapon(const engine::Vector3& modelScale);

    engine::MeshRenderer* _model = nullptr;
    engine::GameObject* _glow = nullptr;
    engine::Collider* _collider = nullptr;
    float _floorScale = 1.8f;
    engine::Vector3 _heldScale{1.f};

    std::uint32_t _laidAt = 0;  // the weapon's world version when last laid down
};

}  // namespace Korvo_Project
