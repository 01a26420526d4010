#include "engine/physics/BoxCollider.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {
namespace {

Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : fallback;
}

}  // namespace

void BoxCollider::DescribeFields(Fields<BoxCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Add("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    MarkShapeChanged();
}

WorldShape BoxCollider::PlaceIn(const Matrix4& localToWorld) const {
    const Vector3 scales = AxisScales(localToWorld);
    // A parent scaled unevenly and turned can skew the matrix; the separating
    // axis test needs square corners, so the axes are made perpendicular.
    const Vector3 x = UnitOr(Vector3(localToWorld[0]), Vector3(1, 0, 0));
    const Vector3 y =
        UnitOr(Vector3(localToWorld[1]) - x * glm::dot(Vector3(localToWorld[1]), x), Vector3(0, 1, 0));
    const Vector3 axes[3] = {x, y, glm::cross(x, y)};
    return WorldShape::Box(PlacedCenter(localToWorld), axes, glm::abs(_size) * scales * 0.5f);
}

}  // namespace engine
