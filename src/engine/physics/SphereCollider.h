#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static void DescribeFields(Fields<SphereCollider>& fields);

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    // The radius grows with the object's largest scale axis, so the sphere
    // stays round.
    WorldShape PlaceIn(const Matrix4& localToWorld) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
