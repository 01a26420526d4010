/*
 * Turns a centre and a radius into an unscaled shape in local space.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void SphereCollider::DescribeFields(Fields<SphereCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Add("radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    // The world steps with its own copy of Shape(), so without this it would keep testing the old
    // radius.
    MarkChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = Center();
    shape.radius = _radius;
    return shape;
}

}  // namespace engine
