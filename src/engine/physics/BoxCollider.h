#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void DescribeFields(Fields<BoxCollider>& fields);

    // Full edge lengths along the object's local axes.
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    // Each edge follows the scale of its own axis.
    WorldShape PlaceIn(const Matrix4& localToWorld) const override;

private:
    Vector3 _size{1.f};
};

}  // namespace engine
