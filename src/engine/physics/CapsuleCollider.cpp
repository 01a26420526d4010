/*
 * Turns radius, height and axis into a world capsule: a centre, a half segment along the axis and
 * a radius. The setters flag the shape as changed so that it is placed again.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"

namespace engine {

void CapsuleCollider::DescribeFields(Fields<CapsuleCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Add("radius", &CapsuleCollider::_radius)
        .Add("height", &CapsuleCollider::_height)
        .Add("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    _direction = direction;
    MarkShapeChanged();
}

WorldShape CapsuleCollider::PlaceIn(const Matrix4& localToWorld) const {
    const int axis = static_cast<int>(_direction);
    // The other two axes, wrapping round: for Z (2) they are 0 and 1.
    const int across1 = (axis + 1) % 3;
    const int across2 = (axis + 2) % 3;
    const Vector3 scales = AxisScales(localToWorld);
    const float radius = std::abs(_radius) * std::max(scales[across1], scales[across2]);
    const float halfLength = std::abs(_height) * scales[axis] * 0.5f;
    // Radius 0.5 and height 2 along Y under scales (1, 3, 2) give radius 1, half length 3 and half
    // segment 2. Once the radius reaches the half length this is 0, a sphere.
    const float halfSegment = std::max(0.f, halfLength - radius);
    const Vector3 column(localToWorld[axis]);
    // An axis scaled to nothing has no direction, and dividing by its length would give NaN.
    const Vector3 along = scales[axis] > 0.f ? column / scales[axis] : Vector3(0.f);
    return WorldShape::Capsule(PlacedCenter(localToWorld), along * halfSegment, radius);
}

Resolver<CapsuleCollider::Direction> FieldCodec<CapsuleCollider::Direction>::Decode(const Json& value,
                                                                                    DecodeContext& context) {
    if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 2) {
        context.Fail("0, 1 or 2 (the x, y or z axis)", value);
    }
    return Constant(static_cast<CapsuleCollider::Direction>(value.get<int>()));
}

}  // namespace engine
