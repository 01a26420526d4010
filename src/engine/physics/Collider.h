#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }
    // Layers (bit per layer) this collider never meets, whatever the layer
    // table allows: a contact that the handlers on both sides would ignore
    // need not be looked for at all. Takes effect on the next step; a pair
    // let in again later starts overlapping anew.
    std::uint32_t ExcludeLayers() const { return _excludeLayers; }
    void SetExcludeLayers(std::uint32_t layers) { _excludeLayers = layers; }

    // Stable for the collider's life and increasing in the order colliders
    // entered the world; 0 before that. Trigger calls run in this order.
    std::uint32_t ColliderId() const { return _id; }

    // This collider where its object stands now.
    WorldShape PlacedShape() const;
    // This collider under a given object-to-world matrix. Size follows the
    // lengths of the matrix axes (the object's lossy scale), turns follow
    // their directions.
    virtual WorldShape PlaceIn(const Matrix4& localToWorld) const = 0;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;

    template <class T>
    static void DescribeColliderFields(Fields<T>& fields) {
        fields.Add("center", &Collider::_center).Add("isTrigger", &Collider::_isTrigger);
    }
    // The world keeps a placed copy of the shape; setters call this so it is
    // placed again.
    void MarkShapeChanged() { _shapeChanged = true; }

    // The world centre of the collider and how much the matrix stretches
    // each local axis.
    Vector3 PlacedCenter(const Matrix4& localToWorld) const;
    static Vector3 AxisScales(const Matrix4& localToWorld);

private:
    Vector3 _center{0.f};
    bool _isTrigger = true;
    std::uint32_t _excludeLayers = 0;

    // Kept by the trigger world.
    std::uint32_t _id = 0;
    int _worldIndex = -1;
    bool _shapeChanged = true;
    std::uint64_t _switchedOffAt = 0;  // the world's step count when last switched off

    friend class PhysicsWorld;
};

}  // namespace engine
