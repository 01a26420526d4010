/*
 * A round collider sized by one radius.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static void DescribeFields(Fields<SphereCollider>& fields);

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;

private:
    // Before scale: 0.5 under a largest axis of 3 is placed as 1.5.
    float _radius = 0.5f;
};

}  // namespace engine
