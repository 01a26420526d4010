#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/WorldShape.h"

namespace engine {

template <class T>
class Fields;

// A trigger volume on a scene object. Nothing in this game is simulated: the
// trigger world only tells the components of two objects when their
// colliders start to overlap (Component::OnTriggerEnter). Switching the
// component off takes it out of the world; switching it on again makes every
// overlap it has start anew.
class Collider : public Component {
public:
    // Offset from the object's origin, in the object's own space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    // A pair reports when at least one side is a trigger; two solid colliders
    // would collide, which nothing here simulates, so they stay silent.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Layers (bit per layer) this collider never meets, whatever the layer
    // table allows: a contact that the handlers on both sides would ignore
    // need not be looked for at all. Takes effect on the next step; a pair
    // let in again later starts overlapping anew.
    std::uint32_t ExcludeLayers() const { return _excludeLayers; }
    void SetExcludeLayers(std::uint32_t layers);

    // Stable for the collider's life and increasing in the order colliders
    // entered the world; 0 before that. Trigger calls run in this order.
    std::uint32_t ColliderId() const { return _id; }

    // This collider's volume in its object's own space.
    virtual ColliderShape Shape() const = 0;
    // This collider where its object stands now.
    WorldShape PlacedShape() const;

    // Out of the trigger world for good, as if destroyed: a pooled object put
    // away. Back in it, it enters anew, after every collider already there,
    // with a new id, so its contacts come in the order a fresh clone's would.
    void LeaveWorld();
    void EnterWorldAnew();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;

    template <class T>
    static void DescribeColliderFields(Fields<T>& fields) {
        fields.Add("center", &Collider::_center).Add("isTrigger", &Collider::_isTrigger);
    }
    // The trigger world keeps a copy of the collider's settings; setters
    // call this so it takes a fresh one before the next step.
    void MarkChanged();

private:
    Vector3 _center{0.f};
    bool _isTrigger = true;
    std::uint32_t _excludeLayers = 0;

    // Kept by the trigger world.
    std::uint32_t _id = 0;
    int _worldIndex = -1;

    friend class PhysicsWorld;
};

}  // namespace engine
