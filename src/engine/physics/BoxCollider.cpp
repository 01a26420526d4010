/*
 * Keeps a box's edge lengths, reports a new size to the trigger world through MarkChanged, and
 * describes the box in object space for the base class to place.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void BoxCollider::DescribeFields(Fields<BoxCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Add("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    MarkChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = Center();
    shape.size = _size;
    return shape;
}

}  // namespace engine
