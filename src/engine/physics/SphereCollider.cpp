/*
 * Supplies the sphere's place in the world to the physics step and to direct overlap tests, built
 * from its radius and the object's matrix.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"

namespace engine {

void SphereCollider::DescribeFields(Fields<SphereCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Add("radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    // Otherwise PlaceBodies could keep the old shape while the object rests.
    MarkShapeChanged();
}

WorldShape SphereCollider::PlaceIn(const Matrix4& localToWorld) const {
    const Vector3 scales = AxisScales(localToWorld);
    const float scale = std::max(scales.x, std::max(scales.y, scales.z));
    // A negative radius counts by its size.
    return WorldShape::Sphere(PlacedCenter(localToWorld), std::abs(_radius) * scale);
}

}  // namespace engine
