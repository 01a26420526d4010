/*
 * Holds a capsule's measures and axis, reports each set value through MarkChanged, and builds the
 * object-space shape that the base class places. The axis is read from scene data as a bare
 * integer.
 */
#include "engine/physics/CapsuleCollider.h"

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
    MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    MarkChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    _direction = direction;
    MarkChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    // Place picks the capsule's axis by this number, so the enum's values must stay 0, 1 and 2.
    shape.axis = static_cast<int>(_direction);
    shape.center = Center();
    shape.radius = _radius;
    shape.height = _height;
    return shape;
}

Resolver<CapsuleCollider::Direction> FieldCodec<CapsuleCollider::Direction>::Decode(const Json& value,
                                                                                    DecodeContext& context) {
    // The type test comes first, so 1.5 or a string is refused before get<int>() is tried.
    if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 2) {
        context.Fail("0, 1 or 2 (the x, y or z axis)", value);
    }
    return Constant(static_cast<CapsuleCollider::Direction>(value.get<int>()));
}

}  // namespace engine
